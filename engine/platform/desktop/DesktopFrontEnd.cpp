// The SDL front end: an SDL2 window with an OpenGL ES 2 context playing the
// game at 60 frames a second, with SDL_mixer sound. The same session runs the
// desktop window, the game in a web page and, on the whole screen, the game on
// an Android phone.
#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

#include "engine/Engine.h"
#include "engine/assets/AssetRoots.h"
#include "engine/assets/Image.h"
#include "engine/assets/PngCodec.h"
#include "engine/audio/MixerAudio.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/base/Random.h"
#include "engine/base/Trace.h"
#include "engine/platform/Application.h"
#include "engine/platform/FrontEnds.h"
#include "engine/platform/RecordingHostBridge.h"
#include "engine/platform/desktop/DesktopOptions.h"
#include "engine/platform/desktop/FrameLoop.h"
#include "engine/platform/desktop/PacedInput.h"
#include "engine/platform/desktop/PlatformHost.h"
#include "engine/platform/desktop/ReplayPlayer.h"
#include "engine/platform/desktop/SdlAssetSource.h"
#include "engine/platform/desktop/SdlGraphicsLife.h"
#include "engine/platform/desktop/SdlInput.h"
#include "engine/platform/desktop/SdlWindow.h"
#include "engine/platform/desktop/SessionRecorder.h"
#include "engine/platform/desktop/UntracedHostBridge.h"
#include "engine/render/GLES2Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#ifndef QUENNA_DEFAULT_ASSETS
#define QUENNA_DEFAULT_ASSETS "assets"
#endif

namespace engine {
namespace {

constexpr int kBadUsage = 2;
constexpr int kReplayFailed = 1;
constexpr int kContextLost = 1;
constexpr char kWindowTitle[] = "Quenna";
constexpr char kHeadlessHint[] = "Run quenna --headless to play a script without a window.\n";

// SDL's video and events for the lifetime of the object.
class SdlVideo {
public:
    SdlVideo() {
        // Touches arrive as fingers; SDL should not also report them as
        // mouse clicks, nor clicks as touches.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        // The renderer calls libGLESv2, which belongs with EGL contexts.
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        // A phone's back key comes as SDLK_AC_BACK rather than closing the
        // activity; the game is drawn for a portrait screen.
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
        started_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }
    ~SdlVideo() { SDL_Quit(); }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    bool started() const { return started_; }
    // SDL falls back to drawing into memory when it finds no display;
    // that shows nothing, so only an explicit SDL_VIDEODRIVER may choose it.
    bool hasDisplay() const {
        if (!started_)
            return false;
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        const bool invisible =
            driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
        return !invisible || (asked && SDL_strcasecmp(asked, driver) == 0);
    }

private:
    bool started_ = false;
};

std::optional<std::string> readWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

long seedFromClock() {
    return static_cast<long>(std::chrono::system_clock::now().time_since_epoch().count() &
                             0x7fffffff);
}

#ifdef __EMSCRIPTEN__
// A page's focus says nothing of whether it is on show; the page tells.
constexpr SdlInput::WindowState kWindowState = SdlInput::WindowState::Ignored;
#else
constexpr SdlInput::WindowState kWindowState = SdlInput::WindowState::MovesToBackground;
#endif

// The host when the platform gives none: the desktop's or the browser's. A
// phone's is always given.
std::unique_ptr<HostBridge> fallbackHost() {
#if defined(__ANDROID__)
    return nullptr;
#else
    return makePlatformHostBridge();
#endif
}

// What differs between the desktop's window and a phone's screen.
struct SessionPlatform {
    SdlWindow::Kind window = SdlWindow::Kind::Resizable;
    // Assets from the app package through SDL, rather than from a folder.
    bool packageAssets = false;
    // The host activity; null where the platform has its own (desktop, web).
    std::unique_ptr<HostBridge> host;
};

class DesktopSession final : public FrameSteps {
public:
    DesktopSession(DesktopOptions options, SessionPlatform platform, const GameHooks& game,
                   std::ostream& errors)
        : options_(std::move(options)),
          platform_(std::move(platform)),
          game_(game),
          errors_(errors) {}

    ~DesktopSession() override {
        if (game_.releaseGlobals)
            game_.releaseGlobals();
    }

    // Everything before the first frame: 0 when frames are to run, else the
    // exit status.
    int start() {
        if (const int status = openFiles(); status != 0)
            return status;
        video_.emplace();
        if (!video_->hasDisplay()) {
            errors_ << "quenna: no display to open a window on ("
                    << (video_->started() ? "no DISPLAY or WAYLAND_DISPLAY" : SDL_GetError())
                    << ").\n"
                    << kHeadlessHint;
            return kBadUsage;
        }
        if (const int status = openWindow(); status != 0)
            return status;
        setUpEngine();
        if (!launch())
            return kBadUsage;
        return 0;
    }

    bool runOneFrame() override {
        Director& director = engine_->director();
        if (director.hasEnded())
            return false;
        // On a phone the next poll after the app leaves the foreground
        // blocks until it returns: the game hears of it first.
        if (!(input_.inBackground() && !pacedInput_.empty()))
            pollEvents();
        if (input_.quitRequested())
            return false;
        // Nothing could be drawn from here on: better to end, and be started
        // afresh, than to show a dead screen.
        if (graphicsLife_->restoreFailed()) {
            errors_ << "quenna: the graphics context was lost and could not be made again\n";
            status_ = kContextLost;
            return false;
        }
        if (director.frameNumber() + 1 == options_.loseContextFrame && !loseContext()) {
            status_ = kBadUsage;
            return false;
        }
        followWindowSize();
        if (!feedReplay()) {
            status_ = kReplayFailed;
            return false;
        }
        dispatchOneInput();
        director.runFrame();
        engine_->trace().flush();
        if (director.frameNumber() == options_.screenshotFrame)
            saveScreenshot();
        if (director.isAnimating() && !director.hasEnded())
            window_->swap();
        return true;
    }

    int finish() override {
        if (recorder_)
            recorder_->finish(engine_->director().frameNumber());
        engine_->trace().flush();
        return status_;
    }

    double frameInterval() const override { return engine_->director().getAnimationInterval(); }

    void moveToBackground(bool background) override {
        if (background) {
            input_.enterBackground(pacedInput_);
        } else {
            input_.enterForeground(pacedInput_);
        }
    }

    bool hasWaitingInput() const override { return !pacedInput_.empty(); }

private:
    int openFiles() {
        if (!options_.replayPath.empty()) {
            const std::optional<std::string> script = readWholeFile(options_.replayPath);
            if (!script) {
                errors_ << "quenna: cannot read the replay " << options_.replayPath << '\n';
                return kBadUsage;
            }
            std::string error;
            if (!replay_.load(*script, &error)) {
                errors_ << "quenna: replay " << options_.replayPath << ": " << error << '\n';
                return kBadUsage;
            }
            replaying_ = true;
        }
        if (!options_.tracePath.empty()) {
            traceFile_.open(options_.tracePath, std::ios::binary | std::ios::trunc);
            if (!traceFile_) {
                errors_ << "quenna: cannot write the trace " << options_.tracePath << '\n';
                return kBadUsage;
            }
        }
        // Recording without a seed uses the runner's default, so the plain
        // replay draws the same random numbers.
        seed_ = options_.seed ? *options_.seed : options_.recordPath.empty() ? seedFromClock() : 1;
        if (!options_.recordPath.empty()) {
            recordFile_.open(options_.recordPath, std::ios::binary | std::ios::trunc);
            if (!recordFile_) {
                errors_ << "quenna: cannot write the recording " << options_.recordPath << '\n';
                return kBadUsage;
            }
            recorder_.emplace(recordFile_, seed_);
        }
        return 0;
    }

    int openWindow() {
        std::string error;
        window_ = SdlWindow::create(kWindowTitle, options_.windowWidth, options_.windowHeight,
                                    &error, platform_.window);
        if (!window_) {
            errors_ << "quenna: cannot open a window: " << error << '\n' << kHeadlessHint;
            return kBadUsage;
        }
        std::unique_ptr<SdlGLContext> context = SdlGLContext::create(*window_, &error);
        if (!context) {
            errors_ << "quenna: no OpenGL ES 2 context for the window: " << error << '\n';
            return kBadUsage;
        }
        context->enableVsync();
        viewSize_ = window_->drawableSize();
        renderer_ =
            std::make_unique<GLES2Renderer>(std::move(context), static_cast<int>(viewSize_.width),
                                            static_cast<int>(viewSize_.height));
        if (!renderer_->valid()) {
            errors_ << "quenna: the OpenGL ES 2 shaders could not be made\n";
            renderer_.reset();
            return kBadUsage;
        }
        return 0;
    }

    void setUpEngine() {
        engine_ = std::make_unique<Engine>();
        Engine& engine = *engine_;
        if (traceFile_.is_open()) {
            engine.trace().setEnabled(true);
            engine.trace().setOutput(&traceFile_);
        }
        if (platform_.packageAssets) {
            engine.assetRoots().addSource(SdlAssetSource::packageAssets());
        } else {
            engine.assetRoots().setRoots({options_.assetsDirectory.empty()
                                              ? std::filesystem::path(QUENNA_DEFAULT_ASSETS)
                                              : std::filesystem::path(options_.assetsDirectory)});
        }
        if (!options_.dataDirectory.empty())
            engine.setWritableDirectory(options_.dataDirectory);
        engine.director().setFrameSize(viewSize_);
        engine.director().setDrawsFrames(true);
        // The renderer is made already (a window without one is no use); the
        // engine takes it on its first draw.
        auto made = std::make_shared<std::unique_ptr<GLES2Renderer>>(std::move(renderer_));
        engine.setRendererFactory(
            [made]() -> std::unique_ptr<Renderer> { return std::move(*made); });
        engine.renderer();
        engine.setAudio(
            std::make_unique<RecordingAudio>(engine.trace(), std::make_unique<MixerAudio>(engine)));
        std::unique_ptr<HostBridge> host =
            platform_.host ? std::move(platform_.host) : fallbackHost();
        engine.setHost(std::make_unique<RecordingHostBridge>(
            engine.trace(), std::make_unique<UntracedHostBridge>(engine.trace(), std::move(host))));
        seedRandom(seed_);
        graphicsLife_.emplace(engine.director(), [this]() -> std::unique_ptr<GraphicsContext> {
            return SdlGLContext::adoptCurrent(*window_);
        });
    }

    bool launch() {
        if (!game_.makeApplication)
            return true;
        application_ = game_.makeApplication();
        if (!application_)
            return true;
        engine_->director().setApplication(application_.get());
        if (!application_->applicationDidFinishLaunching()) {
            errors_ << "quenna: the game did not launch\n";
            return false;
        }
        return true;
    }

    void pollEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            graphicsLife_->handle(event);
            input_.handle(event, window_->windowSize(), pacedInput_);
        }
        graphicsLife_->eventsHandled();
    }

    // Destroys the window's context and makes a new one, as a phone may.
    bool loseContext() {
        std::string error;
        engine_->director().preserveGraphics();
        std::unique_ptr<SdlGLContext> context = SdlGLContext::create(*window_, &error);
        if (context)
            context->enableVsync();
        if (!context || !engine_->director().graphicsContextRestored(std::move(context))) {
            errors_ << "quenna: the graphics context could not be made again: " << error << '\n';
            return false;
        }
        return true;
    }

    // The design space is stretched over whatever size the window has now.
    void followWindowSize() {
        const Size drawable = window_->drawableSize();
        if (drawable.width < 1 || drawable.height < 1)
            return;  // minimised
        viewSize_ = drawable;
        engine_->director().setFrameSize(viewSize_);
    }

    bool feedReplay() {
        if (!replaying_)
            return true;
        Director& director = engine_->director();
        std::string failure;
        const std::optional<ReplayInput> input =
            replay_.nextFrame(director.getRunningScene(), &failure);
        if (!failure.empty()) {
            errors_ << "quenna: replay " << options_.replayPath << ": " << failure << '\n';
            return false;
        }
        if (!input)
            return true;
        const Vec2 view = director.convertToUI(input->designPoint);
        pacedInput_.push({input->kind, 0, {view.x / viewSize_.width, view.y / viewSize_.height}});
        return true;
    }

    void dispatchOneInput() {
        Director& director = engine_->director();
        const std::optional<InputEvent> event = pacedInput_.takeForFrame(viewSize_);
        if (!event)
            return;
        director.queueInput(*event);
        if (recorder_) {
            recorder_->record(*event, director.frameNumber() + 1,
                              director.convertToGL(event->viewPoint));
        }
    }

    void saveScreenshot() {
        Renderer* renderer = engine_->renderer();
        Image image;
        if (!renderer || !renderer->readFrame(image)) {
            errors_ << "quenna: the frame for the screenshot could not be read\n";
            return;
        }
        std::string error;
        if (!writePngFile(image, options_.screenshotPath, &error)) {
            errors_ << "quenna: screenshot " << options_.screenshotPath << ": " << error << '\n';
        }
    }

    const DesktopOptions options_;
    SessionPlatform platform_;
    const GameHooks& game_;
    std::ostream& errors_;
    int status_ = 0;
    long seed_ = 1;
    std::ofstream traceFile_;
    std::ofstream recordFile_;
    std::optional<SessionRecorder> recorder_;
    ReplayPlayer replay_;
    bool replaying_ = false;
    // SDL outlives the window, the window the renderer (which the engine
    // owns) and the sound.
    std::optional<SdlVideo> video_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<GLES2Renderer> renderer_;
    Size viewSize_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Application> application_;
    std::optional<SdlGraphicsLife> graphicsLife_;
    SdlInput input_{kWindowState};
    PacedInput pacedInput_;
};

// The app's own storage on a phone; empty where there is none.
std::string internalStorage() {
#if defined(__ANDROID__)
    if (const char* path = SDL_AndroidGetInternalStoragePath())
        return path;
#endif
    return {};
}

int runSession(DesktopOptions options, SessionPlatform platform, const GameHooks& game,
               std::ostream& errors) {
    auto session =
        std::make_unique<DesktopSession>(std::move(options), std::move(platform), game, errors);
    if (const int status = session->start(); status != 0)
        return status;
    return runFrameLoop(std::move(session));
}

}  // namespace

int runDesktop(const std::vector<std::string>& arguments, const GameHooks& game,
               std::ostream& errors) {
    DesktopOptions options;
    std::string error;
    if (!parseDesktopArguments(arguments, &options, &error)) {
        errors << "quenna: " << error << '\n' << desktopUsage() << '\n';
        return kBadUsage;
    }
    return runSession(std::move(options), SessionPlatform{}, game, errors);
}

int runAndroid(const GameHooks& game, std::unique_ptr<HostBridge> host, std::ostream& errors) {
    DesktopOptions options;
    options.dataDirectory = internalStorage();
    if (options.dataDirectory.empty())
        errors << "quenna: no internal storage; the store goes to the default folder\n";
    SessionPlatform platform;
    platform.window = SdlWindow::Kind::FullScreen;
    platform.packageAssets = true;
    platform.host = std::move(host);
    return runSession(std::move(options), std::move(platform), game, errors);
}

}  // namespace engine
