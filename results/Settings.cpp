#include "Settings.h"

#include "engine/Audio.h"
#include "engine/World.h"
#include "flow/GameAudio.h"
#include "frontend/Menu.h"

namespace {
constexpr eng::Color kChosen{1, 1, 1, 1};
constexpr eng::Color kNotChosen{0.5f, 0.5f, 0.5f, 1};

void show(const eng::Handle<eng::Image>& button, const std::string& picture) {
    if (eng::Image* img = button.get()) img->setPicture(picture);
}
void tint(const eng::Handle<eng::Image>& button, eng::Color c) {
    if (eng::Image* img = button.get()) img->setColor(c);
}
} // namespace

Settings::Settings() {
    op("ToggleSound", &Settings::ToggleSound);
    op("ToggleMusic", &Settings::ToggleMusic);
    op("Loww", &Settings::Loww);
    op("Highh", &Settings::Highh);
    op("Privacy", &Settings::Privacy);
    op("HidePrivacy", &Settings::HidePrivacy);
    op("Close", &Settings::Close);
}

void Settings::start() {
    if (!SoundOn) show(SoundButton, SoundSprites[1]);
}

void Settings::ToggleSound() {
    world().log().info("Toggle");
    SoundOn = !SoundOn;
    show(SoundButton, SoundSprites[SoundOn ? 0 : 1]);
    world().audio().setVolume(SoundOn ? 1.f : 0.f);
}

// The music switch drives the same global volume as the sound switch, so the last switch
// pressed decides what is heard.
void Settings::ToggleMusic() {
    world().log().info("Toggle");
    MusicOn = !MusicOn;
    show(MusicButton, MusicSprites[MusicOn ? 0 : 1]);
    world().audio().setVolume(MusicOn ? 1.f : 0.f);
}

// The choice is the renderer's quality switch too: low drops shadows, shortens the fog and
// renders at a lower resolution. The world keeps it across scene changes for the run.
void Settings::Loww() {
    tint(High, kNotChosen);
    tint(Low, kChosen);
    world().renderSettings().highQuality = false;
}

void Settings::Highh() {
    tint(Low, kNotChosen);
    tint(High, kChosen);
    world().renderSettings().highQuality = true;
}

void Settings::Privacy() {
    if (!PrivacyPolicyLink.empty()) {
        world().openURL(PrivacyPolicyLink);
        return;
    }
    eng::Object* page = PrivacyPage.get();
    if (!page) {
        world().log().info("Privacy: no privacy link and no privacy page");
        return;
    }
    page->setActive(true);
    if (auto* audio = world().service<flow::GameAudio>())
        audio->PlaySound(flow::sounds::panelOpened);
}

void Settings::HidePrivacy() {
    if (eng::Object* page = PrivacyPage.get()) page->setActive(false);
    if (auto* audio = world().service<flow::GameAudio>())
        audio->PlaySound(flow::sounds::panelClosed);
}

void Settings::Close() {
    if (auto* audio = world().service<flow::GameAudio>())
        audio->PlaySound(flow::sounds::panelClosed);
    if (Menu* menu = Menu::instace.get()) menu->ShowMenu();
    object().setActive(false);
}
