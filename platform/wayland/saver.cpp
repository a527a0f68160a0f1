// The Wayland loop: the compositor's globals, a surface per output, the
// clock's buffers and frames, input, and the saver's sequences on them.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/ports/draw.h"
#include "core/records.h"
#include "core/saver/saver_window.h"
#include "core/settings/store.h"
#include "platform/posix/screen.h"
#include "platform/posix/saver_loop.h"
#include "platform/posix/tell_user.h"
#include "platform/wayland/output_scale.h"
#include "platform/wayland/wayland_saver.h"
#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

WaylandDrawing waylandDrawing;

namespace {

constexpr char kNamespace[] = "vexo32";
constexpr char kWindowTitle[] = "Vexo32 (a riddle)";

// A shared-memory buffer of width x height pixels (XRGB8888).
struct Buffer {
    wl_buffer* buffer = nullptr;
    uint32_t* data = nullptr;
    size_t size = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool busy = false;          // held by the compositor until its release
    Rect stale = {0, 0, 0, 0};  // what the canvas changed since it was copied in
};

struct Output {
    uint32_t global = 0;
    wl_output* output = nullptr;
    zxdg_output_v1* xdgOutput = nullptr;
    std::string name;
    int32_t scale = 1;         // wl_output.scale
    int32_t preferred120 = 0;  // the fractional scale's, in 120ths; 0 before it is told
    wl_surface* surface = nullptr;
    wp_fractional_scale_v1* fractional = nullptr;
    wp_viewport* viewport = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    int32_t width = 0;  // the surface's size, in the compositor's units
    int32_t height = 0;
    bool configured = false;
    Buffer buffers[2];
    wl_callback* frame = nullptr;
};

struct Saver {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    uint32_t compositorVersion = 0;
    wl_shm* shm = nullptr;
    wl_seat* seat = nullptr;
    wl_pointer* pointer = nullptr;
    wl_keyboard* keyboard = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;
    xdg_wm_base* wmBase = nullptr;
    zxdg_output_manager_v1* outputManager = nullptr;
    wp_viewporter* viewporter = nullptr;
    wp_fractional_scale_manager_v1* fractionalManager = nullptr;
    std::vector<std::unique_ptr<Output>> outputs;

    // Without the layer shell: one full-screen window.
    Output window;
    xdg_surface* xdgSurface = nullptr;
    xdg_toplevel* toplevel = nullptr;

    const Invocation* run = nullptr;
    Output* clock = nullptr;       // where the clock is drawn
    bool clockStarted = false;
    bool restart = false;          // the clock starts afresh when the events are handled
    bool started = false;          // past the first configures: outputs that come are served at once
    // The pointer: the surface it entered first and where, for the slack.
    wl_surface* pointerSurface = nullptr;
    double pointerX = 0;
    double pointerY = 0;
    bool stop = false;
    uint64_t startTime = 0;
};

// How long after the start the pointer's first entering may still move
// the clock to its output: the compositor tells it only once the
// surfaces are shown.
constexpr uint64_t kPointerChoiceMs = 1000;

Saver saver;


// --- buffers ---------------------------------------------------------------

void onBufferRelease(void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; }
const wl_buffer_listener bufferListener = {onBufferRelease};

void freeBuffer(Buffer& b) {
    if (b.buffer != nullptr) wl_buffer_destroy(b.buffer);
    if (b.data != nullptr) munmap(b.data, b.size);
    b = Buffer{};
}

// A black buffer of the size; false when the memory cannot be had.
bool makeBuffer(Buffer& b, int32_t width, int32_t height) {
    freeBuffer(b);
    const size_t stride = static_cast<size_t>(width) * 4;
    const size_t size = stride * static_cast<size_t>(height);
    const int fd = memfd_create("vexo32-buffer", MFD_CLOEXEC);
    if (fd < 0) return false;
    if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
        close(fd);
        return false;
    }
    void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) {
        close(fd);
        return false;
    }
    wl_shm_pool* pool = wl_shm_create_pool(saver.shm, fd, static_cast<int32_t>(size));
    b.buffer = wl_shm_pool_create_buffer(pool, 0, width, height, static_cast<int32_t>(stride), WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    b.data = static_cast<uint32_t*>(data);
    b.size = size;
    b.width = width;
    b.height = height;
    b.busy = false;
    b.stale = Rect{0, 0, 0, 0};
    wl_buffer_add_listener(b.buffer, &bufferListener, &b);
    return true;
}

// --- the clock --------------------------------------------------------------

// The surface's scale in 120ths: the fractional one where the compositor
// tells it (and the viewport maps the buffer onto the surface), else the
// output's whole number.
int32_t scale120(const Output& o) {
    if (o.viewport != nullptr && o.fractional != nullptr && o.preferred120 > 0) return o.preferred120;
    return o.scale * kScaleDenominator;
}
bool fractionalScaling(const Output& o) {
    return o.viewport != nullptr && o.fractional != nullptr && o.preferred120 > 0;
}
int32_t deviceWidth(const Output& o) { return bufferLength(o.width, scale120(o)); }
int32_t deviceHeight(const Output& o) { return bufferLength(o.height, scale120(o)); }

// How the buffer covers the surface: through the viewport at a
// fractional scale, else at the whole scale.
void mapBuffer(Output& o) {
    if (fractionalScaling(o)) {
        wp_viewport_set_destination(o.viewport, o.width, o.height);
        if (saver.compositorVersion >= 3) wl_surface_set_buffer_scale(o.surface, 1);
    } else {
        if (o.viewport != nullptr) wp_viewport_set_destination(o.viewport, -1, -1);
        if (saver.compositorVersion >= 3) wl_surface_set_buffer_scale(o.surface, o.scale);
    }
}

void onFrameDone(void* data, wl_callback* callback, uint32_t) {
    auto* o = static_cast<Output*>(data);
    wl_callback_destroy(callback);
    if (o->frame == callback) o->frame = nullptr;
}
const wl_callback_listener frameListener = {onFrameDone};

// Shows what the canvas changed on the clock's surface, when the
// compositor has asked for a frame: into a buffer it does not hold, which
// is brought up to date where it is stale, and damaged where the canvas
// changed since the last frame.
void presentClock() {
    Output* o = saver.clock;
    PixelCanvas& canvas = waylandDrawing.canvas;
    if (o == nullptr || o->frame != nullptr || rectEmpty(canvas.damage)) return;
    Buffer* free = nullptr;
    for (Buffer& b : o->buffers)
        if (!b.busy && b.buffer != nullptr && b.width == canvas.width && b.height == canvas.height) {
            free = &b;
            break;
        }
    if (free == nullptr) return;  // both held: the damage waits for a release
    const Rect changed = canvasTakeDamage(canvas);
    for (Buffer& b : o->buffers) b.stale = rectUnion(b.stale, changed);
    const Rect s = free->stale;
    for (int32_t y = s.top; y < s.bottom; ++y)
        std::memcpy(free->data + static_cast<size_t>(y) * static_cast<size_t>(free->width) + static_cast<size_t>(s.left),
                    canvas.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(canvas.width) +
                        static_cast<size_t>(s.left),
                    static_cast<size_t>(s.right - s.left) * sizeof(uint32_t));
    free->stale = Rect{0, 0, 0, 0};
    wl_surface_attach(o->surface, free->buffer, 0, 0);
    if (saver.compositorVersion >= 4)
        wl_surface_damage_buffer(o->surface, changed.left, changed.top, changed.right - changed.left,
                                 changed.bottom - changed.top);
    else
        wl_surface_damage(o->surface, 0, 0, o->width, o->height);
    o->frame = wl_surface_frame(o->surface);
    wl_callback_add_listener(o->frame, &frameListener, o);
    wl_surface_commit(o->surface);
    free->busy = true;
}

void stopClock() {
    if (!saver.clockStarted) return;
    saverDestroy(waylandWindowHandle());
    saver.clockStarted = false;
}

// Starts the saver's sequences on the clock's output as it is now, with
// every record of the core as in a freshly started process and the
// settings given for this run standing in for the stored ones.
void startClock() {
    stopClock();
    Output* o = saver.clock;
    if (o == nullptr || !o->configured || o->width <= 0 || o->height <= 0) return;
    const int32_t width = deviceWidth(*o);
    const int32_t height = deviceHeight(*o);
    for (Buffer& b : o->buffers)
        if (!makeBuffer(b, width, height)) {
            printMessage(stderr, "no memory for a buffer of %dx%d pixels", width, height);
            saver.stop = true;
            return;
        }
    canvasResize(waylandDrawing.canvas, width, height);
    mapBuffer(*o);
    resetCoreRecords();
    for (const SettingChange& c : saver.run->settings) overrideForThisRun(c.field, c.value);
    setFullScreenSize(width, height);
    setScreenDpi(outputDpi(scale120(*o)));
    const WindowHandle handle = waylandWindowHandle();
    saverCreate(handle);
    DrawContext dc = getWindowContext(handle);
    saverErase(handle, dc);
    saver.clockStarted = true;
    if (o->frame != nullptr) {
        // A frame asked for the old buffers: the new ones go at its end.
        wl_callback_destroy(o->frame);
        o->frame = nullptr;
    }
    presentClock();
}

// A surface that only shows black: one buffer of its size. (A pixel
// stretched by the viewport would do, but compositors round its edge: sway
// leaves the last rows of the output uncovered.)
void showBlack(Output& o) {
    if (&o == saver.clock || !o.configured || o.width <= 0 || o.height <= 0) return;
    Buffer& b = o.buffers[0];
    if (b.buffer == nullptr || b.width != deviceWidth(o) || b.height != deviceHeight(o)) {
        if (!makeBuffer(b, deviceWidth(o), deviceHeight(o))) return;
        freeBuffer(o.buffers[1]);
    }
    mapBuffer(o);
    wl_surface_attach(o.surface, b.buffer, 0, 0);
    wl_surface_damage(o.surface, 0, 0, o.width, o.height);
    wl_surface_commit(o.surface);
}

// The output that shows the clock: the one named, else the one the
// pointer is over, else the first; null while none is configured.
Output* chooseClockOutput() {
    Output* pointed = nullptr;
    Output* first = nullptr;
    for (auto& o : saver.outputs) {
        if (!o->configured) continue;
        if (!saver.run->output.empty() && o->name == saver.run->output) return o.get();
        if (first == nullptr) first = o.get();
        if (saver.pointerSurface != nullptr && o->surface == saver.pointerSurface) pointed = o.get();
    }
    return pointed != nullptr ? pointed : first;
}

// --- surfaces ---------------------------------------------------------------

void onLayerConfigure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width, uint32_t height) {
    auto* o = static_cast<Output*>(data);
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    const bool changed = !o->configured || o->width != static_cast<int32_t>(width) ||
                         o->height != static_cast<int32_t>(height);
    o->width = static_cast<int32_t>(width);
    o->height = static_cast<int32_t>(height);
    o->configured = true;
    if (saver.clock == nullptr) {
        // The clock's output is chosen when the first configures are in;
        // the others are made black then.
        saver.restart = true;
        return;
    }
    if (!changed) {
        // A configure asks for a commit even when nothing changed.
        if (o != saver.clock) wl_surface_commit(o->surface);
        return;
    }
    if (o == saver.clock) {
        saver.restart = true;
    } else {
        showBlack(*o);
    }
}

void dropSurface(Output& o);

// The compositor will show the surface no more: its output goes, or it
// was asked to close it. The saver lets that output go, and ends when it
// shows on none.
void onLayerClosed(void* data, zwlr_layer_surface_v1*) {
    auto* o = static_cast<Output*>(data);
    dropSurface(*o);
    bool shown = false;
    for (auto& other : saver.outputs) shown = shown || other->layer != nullptr;
    if (!shown) saver.stop = true;
}

const zwlr_layer_surface_v1_listener layerListener = {onLayerConfigure, onLayerClosed};

void onPreferredScale(void* data, wp_fractional_scale_v1*, uint32_t scale) {
    auto* o = static_cast<Output*>(data);
    const int32_t preferred = static_cast<int32_t>(std::min<uint32_t>(scale, 100 * kScaleDenominator));
    if (o->preferred120 == preferred) return;
    o->preferred120 = preferred;
    if (o == saver.clock && saver.clockStarted) saver.restart = true;
    else if (o->configured) showBlack(*o);
}
const wp_fractional_scale_v1_listener fractionalListener = {onPreferredScale};

// The viewport and the fractional scale of a new surface, where the
// compositor offers them.
void scaleSurface(Output& o) {
    if (saver.viewporter != nullptr) o.viewport = wp_viewporter_get_viewport(saver.viewporter, o.surface);
    if (saver.fractionalManager != nullptr && saver.viewporter != nullptr) {
        o.fractional = wp_fractional_scale_manager_v1_get_fractional_scale(saver.fractionalManager, o.surface);
        wp_fractional_scale_v1_add_listener(o.fractional, &fractionalListener, &o);
    }
}

void makeLayerSurface(Output& o) {
    o.surface = wl_compositor_create_surface(saver.compositor);
    wl_surface_set_user_data(o.surface, &o);
    scaleSurface(o);
    o.layer = zwlr_layer_shell_v1_get_layer_surface(saver.layerShell, o.surface, o.output,
                                                     ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, kNamespace);
    zwlr_layer_surface_v1_add_listener(o.layer, &layerListener, &o);
    zwlr_layer_surface_v1_set_size(o.layer, 0, 0);
    zwlr_layer_surface_v1_set_anchor(o.layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                  ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                                  ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    zwlr_layer_surface_v1_set_exclusive_zone(o.layer, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(o.layer,
                                                     ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
    wl_surface_commit(o.surface);
}

// Lets the output's surface go, and the clock with it if it was there,
// which then starts afresh on another output; the output stays known.
void dropSurface(Output& o) {
    if (&o == saver.clock) {
        stopClock();
        saver.clock = nullptr;
        saver.restart = true;
    }
    if (saver.pointerSurface != nullptr && saver.pointerSurface == o.surface) saver.pointerSurface = nullptr;
    if (o.frame != nullptr) wl_callback_destroy(o.frame);
    o.frame = nullptr;
    for (Buffer& b : o.buffers) freeBuffer(b);
    if (o.fractional != nullptr) wp_fractional_scale_v1_destroy(o.fractional);
    if (o.viewport != nullptr) wp_viewport_destroy(o.viewport);
    if (o.layer != nullptr) zwlr_layer_surface_v1_destroy(o.layer);
    if (o.surface != nullptr) wl_surface_destroy(o.surface);
    o.fractional = nullptr;
    o.viewport = nullptr;
    o.layer = nullptr;
    o.surface = nullptr;
    o.configured = false;
}

void destroyOutput(Output& o) {
    dropSurface(o);
    if (o.xdgOutput != nullptr) zxdg_output_v1_destroy(o.xdgOutput);
    if (o.output != nullptr) {
        if (wl_output_get_version(o.output) >= 3)
            wl_output_release(o.output);
        else
            wl_output_destroy(o.output);
    }
    o.xdgOutput = nullptr;
    o.output = nullptr;
}

void onXdgConfigure(void*, xdg_surface* surface, uint32_t serial) {
    xdg_surface_ack_configure(surface, serial);
    Output& o = saver.window;
    if (o.width > 0 && o.height > 0 && !o.configured) {
        o.configured = true;
        saver.restart = true;
    } else if (!o.configured) {
        wl_surface_commit(o.surface);
    }
}
const xdg_surface_listener xdgSurfaceListener = {onXdgConfigure};

void onToplevelConfigure(void*, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
    Output& o = saver.window;
    if (width <= 0 || height <= 0) return;  // the compositor leaves the size to the saver
    if (o.width != width || o.height != height) {
        o.width = width;
        o.height = height;
        if (o.configured) saver.restart = true;
    }
}
void onToplevelClose(void*, xdg_toplevel*) { saver.stop = true; }
void onToplevelBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void onToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener toplevelListener = {onToplevelConfigure, onToplevelClose, onToplevelBounds,
                                                onToplevelCapabilities};

void onPing(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener wmBaseListener = {onPing};

// The full-screen window's scale: that of the output it shows on.
void onSurfaceEnter(void*, wl_surface*, wl_output* output) {
    for (auto& o : saver.outputs)
        if (o->output == output && saver.window.scale != o->scale) {
            saver.window.scale = o->scale;
            if (saver.window.configured) saver.restart = true;
        }
}
void onSurfaceLeave(void*, wl_surface*, wl_output*) {}
const wl_surface_listener surfaceListener = {onSurfaceEnter, onSurfaceLeave};

void makeFullScreenWindow() {
    Output& o = saver.window;
    o.surface = wl_compositor_create_surface(saver.compositor);
    wl_surface_add_listener(o.surface, &surfaceListener, &o);
    scaleSurface(o);
    saver.xdgSurface = xdg_wm_base_get_xdg_surface(saver.wmBase, o.surface);
    xdg_surface_add_listener(saver.xdgSurface, &xdgSurfaceListener, nullptr);
    saver.toplevel = xdg_surface_get_toplevel(saver.xdgSurface);
    xdg_toplevel_add_listener(saver.toplevel, &toplevelListener, nullptr);
    xdg_toplevel_set_title(saver.toplevel, kWindowTitle);
    xdg_toplevel_set_app_id(saver.toplevel, kNamespace);
    xdg_toplevel_set_fullscreen(saver.toplevel, nullptr);
    wl_surface_commit(o.surface);
}

// --- outputs ----------------------------------------------------------------

void onGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*, int32_t) {}
void onMode(void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) {}
void onOutputDone(void*, wl_output*) {}
void onScale(void* data, wl_output*, int32_t factor) {
    auto* o = static_cast<Output*>(data);
    const int32_t scale = std::max(factor, 1);
    if (o->scale == scale) return;
    o->scale = scale;
    if (o == saver.clock && saver.clockStarted) saver.restart = true;
    else if (o->configured) showBlack(*o);
}
void onOutputName(void* data, wl_output*, const char* name) { static_cast<Output*>(data)->name = name; }
void onOutputDescription(void*, wl_output*, const char*) {}
const wl_output_listener outputListener = {onGeometry, onMode, onOutputDone, onScale, onOutputName,
                                           onOutputDescription};

void onXdgPosition(void*, zxdg_output_v1*, int32_t, int32_t) {}
void onXdgSize(void*, zxdg_output_v1*, int32_t, int32_t) {}
void onXdgDone(void*, zxdg_output_v1*) {}
void onXdgName(void* data, zxdg_output_v1*, const char* name) {
    auto* o = static_cast<Output*>(data);
    if (o->name.empty() || wl_output_get_version(o->output) < 4) o->name = name;
}
void onXdgDescription(void*, zxdg_output_v1*, const char*) {}
const zxdg_output_v1_listener xdgOutputListener = {onXdgPosition, onXdgSize, onXdgDone, onXdgName, onXdgDescription};

void watchOutput(Output& o) {
    if (saver.outputManager != nullptr && o.xdgOutput == nullptr) {
        o.xdgOutput = zxdg_output_manager_v1_get_xdg_output(saver.outputManager, o.output);
        zxdg_output_v1_add_listener(o.xdgOutput, &xdgOutputListener, &o);
    }
}

// --- input ------------------------------------------------------------------

bool ourSurface(wl_surface* surface) {
    if (surface == nullptr) return false;
    if (surface == saver.window.surface) return true;
    for (auto& o : saver.outputs)
        if (o->surface == surface) return true;
    return false;
}

void onPointerEnter(void*, wl_pointer* pointer, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
    if (!ourSurface(surface)) return;
    wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);  // hidden over the saver
    if (saver.pointerSurface != nullptr && saver.pointerSurface != surface && saver.clockStarted) {
        // It went over to another output's surface.
        saver.stop = true;
        return;
    }
    // The pointer's first surface at the start, if another output's, takes
    // the clock, unless the command line named one.
    if (saver.pointerSurface == nullptr && saver.run->output.empty() && saver.clock != nullptr &&
        saver.clock->surface != surface && monotonicMilliseconds() < saver.startTime + kPointerChoiceMs)
        saver.restart = true;
    saver.pointerSurface = surface;
    saver.pointerX = wl_fixed_to_double(x);
    saver.pointerY = wl_fixed_to_double(y);
}
void onPointerLeave(void*, wl_pointer*, uint32_t, wl_surface*) {}
void onPointerMotion(void*, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
    if (saver.pointerSurface == nullptr) return;
    const int32_t dx = static_cast<int32_t>(wl_fixed_to_double(x) - saver.pointerX);
    const int32_t dy = static_cast<int32_t>(wl_fixed_to_double(y) - saver.pointerY);
    if (pointerMovedOut(dx, dy)) saver.stop = true;
}
void onPointerButton(void*, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t state) {
    if (state == WL_POINTER_BUTTON_STATE_PRESSED) saver.stop = true;
}
void onPointerAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
void onPointerFrame(void*, wl_pointer*) {}
void onPointerAxisSource(void*, wl_pointer*, uint32_t) {}
void onPointerAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void onPointerAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
void onPointerAxisValue120(void*, wl_pointer*, uint32_t, int32_t) {}
const wl_pointer_listener pointerListener = {onPointerEnter,        onPointerLeave,       onPointerMotion,
                                             onPointerButton,       onPointerAxis,        onPointerFrame,
                                             onPointerAxisSource,   onPointerAxisStop,    onPointerAxisDiscrete,
                                             onPointerAxisValue120};

void onKeymap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) { close(fd); }
void onKeyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void onKeyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
// A key pressed ends the saver; one held when the surface got the
// keyboard (the Enter that started it from a terminal) and let go later
// does not.
void onKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t state) {
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED) saver.stop = true;
}
void onModifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void onRepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}
const wl_keyboard_listener keyboardListener = {onKeymap,  onKeyboardEnter, onKeyboardLeave,
                                               onKey,     onModifiers,     onRepeatInfo};

void onCapabilities(void*, wl_seat* seat, uint32_t caps) {
    if ((caps & WL_SEAT_CAPABILITY_POINTER) != 0 && saver.pointer == nullptr) {
        saver.pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(saver.pointer, &pointerListener, nullptr);
    }
    if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) != 0 && saver.keyboard == nullptr) {
        saver.keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(saver.keyboard, &keyboardListener, nullptr);
    }
}
void onSeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener seatListener = {onCapabilities, onSeatName};

// --- the registry -------------------------------------------------------------

template <typename T>
T* bindGlobal(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered,
              uint32_t wanted) {
    return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

void onGlobal(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    const std::string i = interface;
    if (i == wl_compositor_interface.name) {
        saver.compositor = bindGlobal<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
        saver.compositorVersion = std::min(version, 4u);
    } else if (i == wl_shm_interface.name) {
        saver.shm = bindGlobal<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    } else if (i == wl_seat_interface.name && saver.seat == nullptr) {
        saver.seat = bindGlobal<wl_seat>(registry, name, &wl_seat_interface, version, 5);
        wl_seat_add_listener(saver.seat, &seatListener, nullptr);
    } else if (i == zwlr_layer_shell_v1_interface.name) {
        saver.layerShell = bindGlobal<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version, 1);
    } else if (i == xdg_wm_base_interface.name) {
        saver.wmBase = bindGlobal<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 1);
        xdg_wm_base_add_listener(saver.wmBase, &wmBaseListener, nullptr);
    } else if (i == wp_viewporter_interface.name) {
        saver.viewporter = bindGlobal<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
    } else if (i == wp_fractional_scale_manager_v1_interface.name) {
        saver.fractionalManager = bindGlobal<wp_fractional_scale_manager_v1>(
            registry, name, &wp_fractional_scale_manager_v1_interface, version, 1);
    } else if (i == zxdg_output_manager_v1_interface.name) {
        saver.outputManager =
            bindGlobal<zxdg_output_manager_v1>(registry, name, &zxdg_output_manager_v1_interface, version, 2);
        for (auto& o : saver.outputs) watchOutput(*o);
    } else if (i == wl_output_interface.name) {
        auto o = std::make_unique<Output>();
        o->global = name;
        o->output = bindGlobal<wl_output>(registry, name, &wl_output_interface, version, 4);
        wl_output_add_listener(o->output, &outputListener, o.get());
        watchOutput(*o);
        saver.outputs.push_back(std::move(o));
        // An output that comes while the saver runs is covered at once.
        if (saver.started && saver.layerShell != nullptr) makeLayerSurface(*saver.outputs.back());
    }
}

void onGlobalRemove(void*, wl_registry*, uint32_t name) {
    for (auto it = saver.outputs.begin(); it != saver.outputs.end(); ++it) {
        if ((*it)->global != name) continue;
        destroyOutput(**it);
        saver.outputs.erase(it);
        return;
    }
}

const wl_registry_listener registryListener = {onGlobal, onGlobalRemove};

// --- the loop -----------------------------------------------------------------

// Reports what ended the connection; always 1.
int connectionLost() {
    const int error = wl_display_get_error(saver.display);
    uint32_t id = 0;
    const wl_interface* interface = nullptr;
    const uint32_t code = wl_display_get_protocol_error(saver.display, &interface, &id);
    if (error == EPROTO && interface != nullptr)
        printMessage(stderr, "the Wayland compositor refused a request of the saver (%s error %u)", interface->name,
                     code);
    else
        printMessage(stderr, "the connection to the Wayland compositor is lost: %s",
                     std::strerror(error != 0 ? error : EPIPE));
    return 1;
}

// Starts the clock afresh on the output that shows it now, which the
// one that showed it before, if another, gives up for black.
void startAfresh() {
    saver.restart = false;
    if (saver.layerShell != nullptr) {
        Output* before = saver.clock;
        Output* chosen = chooseClockOutput();
        if (chosen != before) {
            stopClock();
            saver.clock = chosen;
            if (before != nullptr) showBlack(*before);
        }
        if (chosen == nullptr) return;
    } else {
        saver.clock = &saver.window;
    }
    startClock();
    for (auto& o : saver.outputs)
        if (o->buffers[0].buffer == nullptr) showBlack(*o);
}

int loop() {
    const int fd = wl_display_get_fd(saver.display);
    uint64_t next = monotonicMilliseconds();
    while (!saver.stop) {
        if (saver.restart) {
            startAfresh();
            next = monotonicMilliseconds() + waylandDrawing.timerMilliseconds;
        }
        // The ticks wait while a frame is shown: an output that shows
        // nothing (hidden, off) asks for no frame, and the saver sleeps.
        const bool timerOn = saver.clockStarted && waylandDrawing.timerRunning;
        const auto framePending = [] { return saver.clock != nullptr && saver.clock->frame != nullptr; };
        const bool ticking = timerOn && !framePending();
        const uint64_t now = monotonicMilliseconds();
        if (ticking && now >= next) {
            saverTick(waylandWindowHandle());
            next = nextTickTime(next, now, waylandDrawing.timerMilliseconds);
        }
        presentClock();
        while (wl_display_prepare_read(saver.display) != 0)
            if (wl_display_dispatch_pending(saver.display) < 0) return connectionLost();
        if (wl_display_flush(saver.display) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(saver.display);
            return connectionLost();
        }
        pollfd fds[2] = {{fd, POLLIN, 0}, {stopSignalFd(), POLLIN, 0}};
        const uint64_t later = monotonicMilliseconds();
        // (presentClock may have asked for a frame just now.)
        const int timeout = !timerOn         ? 1000
                            : framePending() ? -1
                            : next > later   ? static_cast<int>(next - later)
                                             : 0;
        if (poll(fds, 2, timeout) < 0 && errno != EINTR) {
            wl_display_cancel_read(saver.display);
            return connectionLost();
        }
        if ((fds[0].revents & POLLIN) != 0) {
            if (wl_display_read_events(saver.display) < 0) return connectionLost();
        } else {
            wl_display_cancel_read(saver.display);
            if ((fds[0].revents & (POLLERR | POLLHUP)) != 0) return connectionLost();
        }
        if (wl_display_dispatch_pending(saver.display) < 0) return connectionLost();
        if (fds[1].revents != 0) saver.stop = true;
    }
    return 0;
}

void tearDown() {
    stopClock();
    for (auto& o : saver.outputs) destroyOutput(*o);
    saver.outputs.clear();
    if (saver.toplevel != nullptr) xdg_toplevel_destroy(saver.toplevel);
    if (saver.xdgSurface != nullptr) xdg_surface_destroy(saver.xdgSurface);
    destroyOutput(saver.window);
    if (saver.pointer != nullptr) wl_pointer_destroy(saver.pointer);
    if (saver.keyboard != nullptr) wl_keyboard_destroy(saver.keyboard);
    if (saver.seat != nullptr) wl_seat_destroy(saver.seat);
    if (saver.outputManager != nullptr) zxdg_output_manager_v1_destroy(saver.outputManager);
    if (saver.fractionalManager != nullptr) wp_fractional_scale_manager_v1_destroy(saver.fractionalManager);
    if (saver.viewporter != nullptr) wp_viewporter_destroy(saver.viewporter);
    if (saver.layerShell != nullptr) zwlr_layer_shell_v1_destroy(saver.layerShell);
    if (saver.wmBase != nullptr) xdg_wm_base_destroy(saver.wmBase);
    if (saver.shm != nullptr) wl_shm_destroy(saver.shm);
    if (saver.compositor != nullptr) wl_compositor_destroy(saver.compositor);
    wl_registry_destroy(saver.registry);
    wl_display_flush(saver.display);
    wl_display_disconnect(saver.display);
    saver.display = nullptr;
}

}  // namespace

int runWaylandSaver(const Invocation& run) {
    saver.run = &run;
    saver.startTime = monotonicMilliseconds();
    saver.display = wl_display_connect(nullptr);
    if (saver.display == nullptr) {
        const char* name = std::getenv("WAYLAND_DISPLAY");
        printMessage(stderr, "cannot connect to the Wayland compositor %s: %s",
                     name != nullptr && *name != '\0' ? name : "(WAYLAND_DISPLAY is not set)", std::strerror(errno));
        return 1;
    }
    if (!installStopSignals()) {
        printMessage(stderr, "cannot set up the signals");
        return 1;
    }
    saver.registry = wl_display_get_registry(saver.display);
    wl_registry_add_listener(saver.registry, &registryListener, nullptr);
    // The globals, then what the outputs say of themselves.
    if (wl_display_roundtrip(saver.display) < 0 || wl_display_roundtrip(saver.display) < 0) return connectionLost();
    if (saver.compositor == nullptr || saver.shm == nullptr || (saver.layerShell == nullptr && saver.wmBase == nullptr)) {
        printMessage(stderr, "the Wayland compositor offers no %s",
                     saver.compositor == nullptr ? "wl_compositor"
                     : saver.shm == nullptr      ? "wl_shm"
                                                 : "layer shell (zwlr_layer_shell_v1) nor xdg_wm_base");
        tearDown();
        return 1;
    }
    if (saver.layerShell != nullptr) {
        if (!run.output.empty()) {
            bool found = false;
            std::string names;
            for (auto& o : saver.outputs) {
                found = found || o->name == run.output;
                names += (names.empty() ? "" : ", ") + o->name;
            }
            if (!found) {
                printMessage(stderr, "there is no output %s (the outputs: %s)", run.output.c_str(),
                             names.empty() ? "none" : names.c_str());
                tearDown();
                return 2;
            }
        }
        for (auto& o : saver.outputs) makeLayerSurface(*o);
    } else {
        makeFullScreenWindow();
    }
    // The first configures, and the pointer's entering where it stands.
    if (wl_display_roundtrip(saver.display) < 0 || wl_display_roundtrip(saver.display) < 0) return connectionLost();
    saver.started = true;
    saver.restart = true;
    const int status = saver.stop ? 0 : loop();
    if (status == 0) tearDown();
    return status;
}
