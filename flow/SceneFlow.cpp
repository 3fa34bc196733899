/*
 * Builds the theme scene names and the store link, and runs the loading page step that precedes a
 * delayed scene change.
 */
#include "SceneFlow.h"

#include "engine/World.h"

namespace flow {

std::string themeSceneName(int theme) {
    return "Theme" + std::to_string(theme);
}

int themeOfLevel(int level) {
    // Level 6 gives 5 / 5 + 1 = 2. Without the guard level 0 would land in theme 1, as -1 / 5
    // truncates to 0.
    return level >= 1 ? (level - 1) / kLevelsPerTheme + 1 : 0;
}

std::string storeSearchLink() {
    return "market://search?q=pub:" + std::string(kPublisherName);
}

void showLoadingPageThen(eng::Behaviour& owner, const eng::Handle<eng::Object>& loadingPage,
                         std::string_view op, float delaySeconds) {
    if (eng::Object* page = loadingPage.get())
        page->setActive(true);
    else
        owner.world().log().info("No LoadingPage on " + owner.object().name());
    owner.invoke(op, delaySeconds);
}

} // namespace flow
