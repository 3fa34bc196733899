#include "GameRun.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace e2e {

namespace {
// Generous: a sanitizer build renders in software several times slower.
constexpr auto kTimeLimit = std::chrono::seconds(240);
} // namespace

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream s(text);
    std::string line;
    while (std::getline(s, line))
        out.push_back(line);
    return out;
}

namespace {

GameRun runOnce(const std::vector<std::string>& args, const std::string& workDir,
                const EnvChanges& env, const std::function<bool()>& killWhen) {
    const std::string outPath = workDir + "/stdout.txt", errPath = workDir + "/stderr.txt";
    std::vector<std::string> argvStore{LASTSHOT_BINARY};
#ifdef LASTSHOT_RUNNER
    // A cross build's game runs under the same emulator as this test program.
    argvStore.insert(argvStore.begin(), LASTSHOT_RUNNER);
#endif
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    GameRun run;
    const pid_t pid = fork();
    if (pid < 0) return run;
    if (pid == 0) {
        // The software rasteriser starts a thread per core. Tests run several games at once,
        // and with many render threads the leak checker of sanitized builds trips over Mesa's
        // thread storage at exit; a few threads draw these small frames just as well.
        setenv("LP_NUM_THREADS", "4", 0);
        for (const auto& [name, value] : env) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || chdir(workDir.c_str()) != 0) _exit(127);
        dup2(out, 1);
        dup2(err, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    int wstatus = 0;
    while (true) {
        const pid_t r = waitpid(pid, &wstatus, WNOHANG);
        if (r == pid) break;
        if (r < 0) return run;
        if (killWhen && killWhen()) {
            kill(pid, SIGKILL);
            waitpid(pid, &wstatus, 0);
            run.killed = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &wstatus, 0);
            run.err = "killed after the time limit";
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
    run.out = readFile(outPath);
    run.err = readFile(errPath);
    return run;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeakChecked = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kLeakChecked = true;
#else
constexpr bool kLeakChecked = false;
#endif
#else
constexpr bool kLeakChecked = false;
#endif

// The leak checker of sanitized builds stops every thread at exit from a tracer thread of its
// own; under heavy load that tracer can itself crash ("LeakSanitizer has encountered a fatal
// error"), which says nothing about the game. Such a run is played again once from the same
// folder contents, so that a store it changed does not change what the second run sees. A
// leak the checker does find is a different report and fails the test as before.
bool leakCheckerFailed(const GameRun& run) {
    return run.err.find("LeakSanitizer has encountered a fatal error") != std::string::npos;
}

} // namespace

GameRun runGame(const std::vector<std::string>& args, const std::string& workDir,
                const EnvChanges& env, const std::function<bool()>& killWhen) {
    namespace fs = std::filesystem;
    if (!kLeakChecked || killWhen) return runOnce(args, workDir, env, killWhen);
    const fs::path before = fs::path(workDir).concat(".before-run");
    std::error_code ec;
    fs::remove_all(before, ec);
    fs::copy(workDir, before, fs::copy_options::recursive, ec);
    const bool saved = !ec;
    GameRun run = runOnce(args, workDir, env, killWhen);
    if (leakCheckerFailed(run) && saved) {
        for (const auto& entry : fs::directory_iterator(workDir, ec))
            fs::remove_all(entry.path(), ec);
        fs::copy(before, workDir,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        if (!ec) run = runOnce(args, workDir, env, killWhen);
    }
    fs::remove_all(before, ec);
    return run;
}

Png::Pixel Png::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
    const unsigned char* p = &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
    return {p[0], p[1], p[2]};
}

std::optional<Png> readPng(const std::string& path) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 3);
    if (!data) return std::nullopt;
    Png png;
    png.width = w;
    png.height = h;
    png.rgb.assign(data, data + std::size_t(w) * std::size_t(h) * 3);
    stbi_image_free(data);
    return png;
}

std::string scriptPath(const std::string& name) {
    return std::string(E2E_SCRIPTS) + "/" + name;
}

} // namespace e2e
