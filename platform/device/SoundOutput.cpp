// SDL2_mixer glue. Every start on a mixer channel bumps that channel's generation, so a source
// that still remembers a channel which has since been handed to another sound never stops or
// mutes the newcomer.
#include "SoundOutput.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#ifdef LASTSHOT_MIXER_AT_RUN_TIME
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace dev {

namespace {
constexpr int kMixChannels = 32;

// SDL2_mixer is reached through this table of its functions. Built with
// LASTSHOT_MIXER_AT_RUN_TIME (desktop builds) it is opened when a sound device is first opened,
// after the first frame, rather than with the program: it brings some forty decoder libraries,
// with start-up work of their own, that the first frame and a run without sound never use.
// Linked (Android), the table holds the functions themselves.
#define LASTSHOT_MIXER_FUNCTIONS(X)                                                                \
    X(Mix_OpenAudio)                                                                               \
    X(Mix_QuerySpec)                                                                               \
    X(Mix_CloseAudio)                                                                              \
    X(Mix_AllocateChannels)                                                                        \
    X(Mix_HaltChannel)                                                                             \
    X(Mix_FreeChunk)                                                                               \
    X(Mix_QuickLoad_RAW)                                                                           \
    X(Mix_PlayChannelTimed)                                                                        \
    X(Mix_Playing)                                                                                 \
    X(Mix_Volume)                                                                                  \
    X(Mix_GetChunk)                                                                                \
    X(Mix_MasterVolume)                                                                            \
    X(Mix_Pause)                                                                                   \
    X(Mix_Resume)

struct Mixer {
#define LASTSHOT_MIXER_POINTER(name) decltype(&::name) name = nullptr;
    LASTSHOT_MIXER_FUNCTIONS(LASTSHOT_MIXER_POINTER)
#undef LASTSHOT_MIXER_POINTER
    bool loaded = false;
    std::string error;
};

const Mixer& mixer() {
    static const Mixer m = [] {
        Mixer r;
#ifndef LASTSHOT_MIXER_AT_RUN_TIME
#define LASTSHOT_MIXER_LINKED(name) r.name = &::name;
        LASTSHOT_MIXER_FUNCTIONS(LASTSHOT_MIXER_LINKED)
#undef LASTSHOT_MIXER_LINKED
        r.loaded = true;
        return r;
#else
        void* lib = nullptr;
        for (const char* name : {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"})
            if ((lib = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
        if (!lib) {
            const char* e = dlerror();
            r.error = std::string("cannot load SDL2_mixer: ") + (e ? e : "not found");
            return r;
        }
#define LASTSHOT_MIXER_SYMBOL(name)                                                                \
    r.name = reinterpret_cast<decltype(r.name)>(dlsym(lib, #name));                                \
    if (!r.name) {                                                                                 \
        r.error = "SDL2_mixer has no " #name;                                                      \
        return r;                                                                                  \
    }
        LASTSHOT_MIXER_FUNCTIONS(LASTSHOT_MIXER_SYMBOL)
#undef LASTSHOT_MIXER_SYMBOL
        r.loaded = true;
        return r;
#endif
    }();
    return m;
}

#if defined(LASTSHOT_MIXER_AT_RUN_TIME) && defined(__ELF__)
// The program no longer names SDL2_mixer among the libraries it needs, so it says in a note
// that it opens it at run time: package tools read ".note.dlopen" notes (owner "FDO") to
// declare such a library as a dependency. The descriptor is a JSON array, ending in a zero.
constexpr char kDlopenJson[] =
    R"([{"feature":"sound","description":"Sound effects and music","priority":"recommended",)"
    R"("soname":["libSDL2_mixer-2.0.so.0"]}])";
struct DlopenNote {
    std::uint32_t nameSize, descSize, type;
    char name[4];
    alignas(4) char desc[(sizeof(kDlopenJson) + 3) / 4 * 4];
};
constexpr DlopenNote dlopenNote() {
    DlopenNote n{};
    n.nameSize = 4;
    n.descSize = sizeof(kDlopenJson);
    n.type = 0x407c0c0a;
    n.name[0] = 'F';
    n.name[1] = 'D';
    n.name[2] = 'O';
    for (std::size_t i = 0; i < sizeof(kDlopenJson); ++i)
        n.desc[i] = kDlopenJson[i];
    return n;
}
[[gnu::used,
  gnu::section(".note.dlopen")]] alignas(4) constexpr DlopenNote kDlopenNote = dlopenNote();
#endif

int mixVolume(float v) {
    return std::clamp(int(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}
} // namespace

SoundOutput::~SoundOutput() {
    stopMaking();
    close();
}

void SoundOutput::prepare(const eng::Audio& audio) {
    if (!open_) return;
    stopMaking();
    {
        std::lock_guard lock(makerMutex_);
        toMake_.clear();
        for (const auto& [name, clip] : audio.clips())
            if (clip && !clip->ready()) toMake_.push_back(clip);
        if (toMake_.empty()) return;
        makerStop_ = false;
        makerRunning_ = true;
    }
    try {
        maker_ = std::thread([this] { makeClips(); });
    } catch (const std::system_error&) {
        // No thread to be had: each clip is made when first played instead.
        std::lock_guard lock(makerMutex_);
        makerRunning_ = false;
        toMake_.clear();
    }
}

void SoundOutput::makeClips() {
    std::size_t next = 0;
    for (;;) {
        eng::ClipRef clip;
        {
            // Deciding to stop and saying so happen under one lock, so a clip asked for
            // meanwhile is either taken here or made by the one who asked.
            std::lock_guard lock(makerMutex_);
            if (!makerStop_ && !urgent_.empty()) {
                clip = std::move(urgent_.front());
                urgent_.pop_front();
            } else if (!makerStop_ && next < toMake_.size()) {
                clip = toMake_[next++];
            } else {
                makerRunning_ = false;
                toMake_.clear();
                urgent_.clear();
                return;
            }
        }
        clip->samples();
    }
}

void SoundOutput::stopMaking() {
    {
        std::lock_guard lock(makerMutex_);
        makerStop_ = true;
    }
    if (maker_.joinable()) maker_.join();
}

bool SoundOutput::clipReady(const eng::ClipRef& clip) {
    if (!clip || clip->ready()) return true;
    {
        std::lock_guard lock(makerMutex_);
        if (makerRunning_ && !makerStop_) {
            if (std::find(urgent_.begin(), urgent_.end(), clip) == urgent_.end())
                urgent_.push_back(clip);
            return false;
        }
    }
    clip->samples(); // no worker: make it here
    return true;
}

bool SoundOutput::open(eng::Log& log) {
    if (open_) return true;
    auto silent = [&](const std::string& why) {
        log.info("Sound: no sound device (" + why + "); the game goes on without sound");
        return false;
    };
    if (!mixer().loaded) return silent(mixer().error);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent(SDL_GetError());
    if (mixer().Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return silent(why);
    }
    Uint16 format = 0;
    if (!mixer().Mix_QuerySpec(&rate_, &format, &channels_) || format != AUDIO_S16SYS ||
        channels_ < 1) {
        mixer().Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return silent("the device offers no 16-bit output");
    }
    mixer().Mix_AllocateChannels(kMixChannels);
    generation_.assign(kMixChannels, 0);
    open_ = true;
    return true;
}

void SoundOutput::close() {
    if (!open_) return;
    mixer().Mix_HaltChannel(-1);
    for (auto& [clip, c] : chunks_)
        mixer().Mix_FreeChunk(c.chunk);
    chunks_.clear();
    sources_.clear();
    mixer().Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

Mix_Chunk* SoundOutput::chunkFor(const eng::ClipRef& clip) {
    if (!clip || clip->frames() == 0 || clip->sampleRate <= 0) return nullptr;
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end()) return it->second.chunk;
    // Mono floats at the clip's rate -> interleaved 16-bit at the device's rate, linearly
    // resampled (the clips are synthesised at 44.1 kHz, which most devices take as is).
    const double step = double(clip->sampleRate) / double(rate_);
    const auto& in = clip->samples();
    const auto frames = std::size_t(double(in.size()) / step);
    Chunk c;
    c.clip = clip;
    c.pcm.resize(frames * std::size_t(channels_) * sizeof(std::int16_t));
    auto* out = reinterpret_cast<std::int16_t*>(c.pcm.data());
    for (std::size_t f = 0; f < frames; ++f) {
        const double pos = double(f) * step;
        const std::size_t i = std::size_t(pos);
        const float frac = float(pos - double(i));
        const float a = in[std::min(i, in.size() - 1)], b = in[std::min(i + 1, in.size() - 1)];
        float v = a + (b - a) * frac;
        if (!std::isfinite(v)) v = 0;
        const auto s = std::int16_t(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f));
        for (int ch = 0; ch < channels_; ++ch)
            out[f * std::size_t(channels_) + std::size_t(ch)] = s;
    }
    c.chunk = mixer().Mix_QuickLoad_RAW(c.pcm.data(), Uint32(c.pcm.size()));
    if (!c.chunk) return nullptr;
    Mix_Chunk* result = c.chunk;
    chunks_.emplace(clip.get(), std::move(c));
    return result;
}

bool SoundOutput::owns(const Voice& v) const {
    return v.channel >= 0 && std::size_t(v.channel) < generation_.size() &&
           generation_[std::size_t(v.channel)] == v.generation && mixer().Mix_Playing(v.channel);
}

void SoundOutput::halt(const Voice& v) {
    if (owns(v)) mixer().Mix_HaltChannel(v.channel);
}

SoundOutput::Voice SoundOutput::start(const eng::ClipRef& clip, bool loop, float volume,
                                      bool mute) {
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return {};
    const int ch = mixer().Mix_PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    if (ch < 0 || std::size_t(ch) >= generation_.size()) return {}; // every channel busy: skip it
    mixer().Mix_Volume(ch, mute ? 0 : mixVolume(volume));
    if (paused_) mixer().Mix_Pause(ch); // a loop started in the background waits for the return
    return {ch, ++generation_[std::size_t(ch)]};
}

void SoundOutput::applyVolume(const SourceState& s) {
    const int v = s.mute ? 0 : mixVolume(s.volume);
    if (owns(s.main)) mixer().Mix_Volume(s.main.channel, v);
    for (const auto& shot : s.shots)
        if (owns(shot)) mixer().Mix_Volume(shot.channel, v);
}

void SoundOutput::prune() {
    for (auto it = sources_.begin(); it != sources_.end();) {
        auto& s = it->second;
        std::erase_if(s.shots, [this](const Voice& v) { return !owns(v); });
        if (!owns(s.main) && s.shots.empty() && !s.mute)
            it = sources_.erase(it);
        else
            ++it;
    }
    // A clip nobody else holds and no channel plays can go.
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        bool playing = false;
        for (int ch = 0; ch < int(generation_.size()) && !playing; ++ch)
            playing = mixer().Mix_Playing(ch) && mixer().Mix_GetChunk(ch) == it->second.chunk;
        if (it->second.clip.use_count() == 1 && !playing) {
            mixer().Mix_FreeChunk(it->second.chunk);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

int SoundOutput::playingChannels(const void* source) const {
    auto it = sources_.find(source);
    if (it == sources_.end()) return 0;
    int n = owns(it->second.main) ? 1 : 0;
    for (const auto& v : it->second.shots)
        n += owns(v) ? 1 : 0;
    return n;
}

void SoundOutput::drain(eng::Audio& audio) {
    auto events = audio.takeEvents();
    if (!open_) return;
    using Kind = eng::AudioEvent::Kind;
    const double now = audio.clock();
    // Held events come first, in the order they were asked for, then this frame's.
    std::vector<Waiting> queue = std::exchange(waiting_, {});
    for (auto& e : events)
        queue.push_back({std::move(e), now});
    for (auto& w : queue) {
        const auto& e = w.event;
        const bool starts = e.kind == Kind::Play || e.kind == Kind::OneShot;
        if (e.kind == Kind::Play || e.kind == Kind::Stop) {
            // A new play or a stop replaces whatever this source still waits to start.
            std::erase_if(waiting_, [&](const Waiting& h) {
                return h.event.source == e.source &&
                       (e.kind == Kind::Stop || h.event.kind == Kind::Play);
            });
        } else if (e.kind == Kind::SetMute) {
            for (auto& h : waiting_)
                if (h.event.source == e.source) h.event.mute = e.mute;
        }
        if (starts && !clipReady(e.clip)) {
            if (e.kind == Kind::Play || now - w.since <= kOneShotPatience)
                waiting_.push_back(std::move(w));
            continue;
        }
        carryOut(e);
    }
    if (++drains_ % 120 == 0) prune();
}

void SoundOutput::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (!open_) return;
    if (paused)
        mixer().Mix_Pause(-1);
    else
        mixer().Mix_Resume(-1);
}

void SoundOutput::carryOut(const eng::AudioEvent& e) {
    using Kind = eng::AudioEvent::Kind;
    switch (e.kind) {
    case Kind::Play: {
        auto& s = sources_[e.source];
        halt(s.main);
        s.volume = e.volume;
        s.mute = e.mute;
        s.main = start(e.clip, e.loop, e.volume, e.mute);
        break;
    }
    case Kind::OneShot: {
        auto& s = sources_[e.source];
        s.mute = e.mute;
        if (paused_) break; // heard on coming back, it would be a shot out of its time
        if (Voice v = start(e.clip, false, e.volume, e.mute); v.channel >= 0) s.shots.push_back(v);
        break;
    }
    case Kind::Stop: {
        auto it = sources_.find(e.source);
        if (it == sources_.end()) break;
        halt(it->second.main);
        for (const auto& v : it->second.shots)
            halt(v);
        it->second.main = {};
        it->second.shots.clear();
        break;
    }
    case Kind::SetMute: {
        // A muted source keeps running silently, so unmuting resumes it mid-clip.
        auto& s = sources_[e.source];
        s.mute = e.mute;
        s.volume = e.volume;
        applyVolume(s);
        break;
    }
    case Kind::SetVolume:
        mixer().Mix_MasterVolume(mixVolume(e.volume));
        break;
    }
}

} // namespace dev
