/*
 * Draws the GUI with Dear ImGui over SDL2 and OpenGL 3, inside one bare window that covers the
 * display. BeginPass starts an ImGui frame and opens that window; controls use invisible ImGui
 * buttons to detect clicks and paint their own faces and captions; EndPass closes the window,
 * renders and publishes the records. Overlay items go to the background draw list, so they lie
 * under the controls whatever the order of the calls. The object has its own ImGui context, made
 * current before fonts are loaded and when a pass begins or ends.
 */
#include "engine/gui/imgui_gui.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/math/scalar.h"
#include "engine/render/gl_renderer.h"
#include "engine/window/window.h"

namespace korvel {

namespace {

ImU32 ToU32(Color c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}
Color FromImVec4(const ImVec4& v) {
    return {v.x, v.y, v.z, v.w};
}
ImVec2 Min(Rect r) {
    return {r.x, r.y};
}
ImVec2 Max(Rect r) {
    return {r.xMax(), r.yMax()};
}

// Where text of `size` stands in `rect` for an alignment.
ImVec2 Aligned(Rect rect, ImVec2 size, TextAlign align) {
    // TextAlign runs row by row in threes, so MiddleRight, 5, gives column 2 and row 1: all of the
    // spare width goes to the left of the text and half of the spare height above it. The result
    // is rounded down to whole pixels to keep glyphs sharp.
    int column = static_cast<int>(align) % 3, row = static_cast<int>(align) / 3;
    float x = rect.x + (rect.width - size.x) * 0.5f * column;
    float y = rect.y + (rect.height - size.y) * 0.5f * row;
    return {std::floor(x), std::floor(y)};
}

}  // namespace

std::unique_ptr<ImGuiGui> ImGuiGui::Create(Window& window, GlRenderer* renderer) {
    std::unique_ptr<ImGuiGui> gui(new ImGuiGui(window, renderer));
    IMGUI_CHECKVERSION();
    gui->context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(gui->context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini: the GUI keeps no state between runs
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    // FontFor falls back on the entry with the empty name through at(), which throws when it is
    // absent, so it is made before anything can be drawn.
    gui->fonts_[""] = io.Fonts->AddFontDefault();
    gui->sdlStarted_ = ImGui_ImplSDL2_InitForOpenGL(window.sdlWindow(), window.glContext());
    // Returning early destroys gui, and its destructor shuts down only the backends whose flags
    // are set.
    if (!gui->sdlStarted_) {
        Log::Error("GUI: ImGui's SDL2 backend does not start");
        return nullptr;
    }
    // The shader version line has to suit the context: OpenGL ES 3.0 or desktop core 3.3.
    const char* glsl =
        window.dialect() == GlDialect::Es30 ? "#version 300 es" : "#version 330 core";
    gui->glStarted_ = ImGui_ImplOpenGL3_Init(glsl);
    if (!gui->glStarted_) {
        Log::Error("GUI: ImGui's OpenGL3 backend does not start");
        return nullptr;
    }
    ImGuiContext* context = gui->context_;
    window.SetRawEventHook([context](const SDL_Event& e) {
        ImGui::SetCurrentContext(context);
        ImGui_ImplSDL2_ProcessEvent(&e);
    });
    return gui;
}

ImGuiGui::~ImGuiGui() {
    if (!context_) return;
    // The hook holds the bare context pointer, so it is removed before that context is destroyed;
    // the window must therefore outlive this object.
    window_->SetRawEventHook(nullptr);
    ImGui::SetCurrentContext(context_);
    if (inPass_) ImGui::EndFrame();
    // The backends are shut down in the reverse order of their start and before the context goes,
    // as they still need it.
    if (glStarted_) ImGui_ImplOpenGL3_Shutdown();
    if (sdlStarted_) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
}

bool ImGuiGui::LoadFont(const std::string& name, const std::string& path, float pixelSize) {
    if (fonts_.count(name)) return true;
    if (inPass_) {
        Log::Error("GUI: fonts cannot be loaded during a GUI pass");
        return false;
    }
    // ImGui may assert on a file it cannot open, so the file is tried first. Written as a negated
    // comparison, the size test also turns away NaN.
    if (!std::ifstream(path, std::ios::binary).good() || !(pixelSize > 0)) {
        Log::Error("GUI: cannot read the font " + path);
        return false;
    }
    ImGui::SetCurrentContext(context_);
    ImFont* font = ImGui::GetIO().Fonts->AddFontFromFileTTF(path.c_str(), pixelSize);
    if (!font) {
        Log::Error("GUI: cannot read the font " + path);
        return false;
    }
    fonts_[name] = font;
    // The texture on the GPU lacks the new font's glyphs, so it is dropped and made again from the
    // whole atlas.
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
    return true;
}

bool ImGuiGui::SetDefaultFont(const std::string& path) {
    if (inPass_) {
        Log::Error("GUI: fonts cannot be loaded during a GUI pass");
        return false;
    }
    if (!std::ifstream(path, std::ios::binary).good()) {
        Log::Error("GUI: cannot read the font " + path);
        return false;
    }
    ImGui::SetCurrentContext(context_);
    // Texts are drawn at any size from the nearest larger bake; these cover HUD captions up
    // to countdown digits.
    constexpr float kBakedSizes[] = {14, 22, 36, 64};
    // Gathered aside and moved in only once all sizes have loaded, so a failure at a later size
    // leaves FontFor choosing among the earlier fonts.
    std::map<float, ImFont*> baked;
    for (float size : kBakedSizes) {
        ImFontConfig config;
        config.OversampleH = 2;
        ImFont* font = ImGui::GetIO().Fonts->AddFontFromFileTTF(path.c_str(), size, &config);
        if (!font) {
            Log::Error("GUI: cannot read the font " + path);
            return false;
        }
        baked[size] = font;
    }
    defaultSizes_ = std::move(baked);
    // The smallest bake also becomes the fallback, so styles that name an unknown font get this
    // typeface too.
    fonts_[""] = defaultSizes_.begin()->second;
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
    return true;
}

ImFont* ImGuiGui::FontFor(const GuiStyle& style) const {
    if (style.font.empty() && !defaultSizes_.empty()) {
        float wanted = style.fontSize > 0 ? style.fontSize : kDefaultFontSize;
        // Takes the smallest bake not below the wanted size, so glyphs are shrunk rather than
        // enlarged: 20 uses the 22 bake and 13 uses 14, while 80 is beyond them all and uses 64.
        auto it = defaultSizes_.lower_bound(wanted);
        return it != defaultSizes_.end() ? it->second : defaultSizes_.rbegin()->second;
    }
    auto it = fonts_.find(style.font);
    return it != fonts_.end() ? it->second : fonts_.at("");
}

unsigned ImGuiGui::ControlId(char kind, std::string_view text, Rect rect) {
    // An FNV-1a hash of kind, text and rectangle gives a control the same ID in pass after pass,
    // which ImGui needs to match a release with its press. A control that moves or changes its
    // text while held gets a new ID and loses the press.
    std::uint32_t h = 2166136261u;
    auto mix = [&](const void* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            h = (h ^ static_cast<const unsigned char*>(p)[i]) * 16777619u;
    };
    mix(&kind, 1);
    mix(text.data(), text.size());
    mix(&rect, sizeof rect);
    // Identical controls in one pass count 0, 1 and so on, and mixing in the count keeps their IDs
    // apart. This relies on BeginPass clearing seen_ and on a steady drawing order.
    int occurrence = seen_[h]++;
    mix(&occurrence, sizeof occurrence);
    return h;
}

void ImGuiGui::BeginPass() {
    ImGui::SetCurrentContext(context_);
    // A pass still open is rendered and finished first, since ImGui frames cannot nest.
    if (inPass_) EndPass();
    Gui::BeginPass();
    seen_.clear();
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The mouse as the engine's input has it, so a played timeline clicks controls in a window
    // as it does headless (with a real mouse the two agree).
    {
        // Set after the SDL backend has put in its own input, which this replaces, and before
        // NewFrame reads it.
        ImGuiIO& mouseIo = ImGui::GetIO();
        const Vector2 mouse = Input::mousePosition();
        // The engine's mouse y runs up from the bottom and ImGui's runs down from the top: in a
        // window 720 high, 700 becomes 20.
        mouseIo.MousePos = ImVec2(mouse.x, static_cast<float>(window_->height()) - mouse.y);
        for (int b = 0; b < 3; ++b)
            mouseIo.MouseDown[b] = Input::GetMouseButton(b) || Input::GetMouseButtonDown(b);
    }
    ImGui::NewFrame();
    inPass_ = true;
    const ImGuiIO& io = ImGui::GetIO();
    // With no padding or border the window's clip area reaches the edges of the display, so
    // controls there are not cut. Begin reads both values, so they are popped straight after it.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("##korvel_gui", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing |
                     ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoScrollWithMouse);
    ImGui::PopStyleVar(2);
}

void ImGuiGui::EndPass() {
    if (!inPass_) return;
    ImGui::SetCurrentContext(context_);
    ImGui::End();
    ImGui::Render();
    // The draw data is valid from Render until the next NewFrame, so it is drawn and its commands
    // are counted here.
    ImDrawData* data = ImGui::GetDrawData();
    ImGui_ImplOpenGL3_RenderDrawData(data);
    drawCalls_ = 0;
    for (int i = 0; i < data->CmdListsCount; ++i) drawCalls_ += data->CmdLists[i]->CmdBuffer.Size;
    inPass_ = false;
    FinishRecord();
}

Vector2 ImGuiGui::ScreenSize() const {
    return {static_cast<float>(window_->width()), static_cast<float>(window_->height())};
}

Vector2 ImGuiGui::TextSize(std::string_view text, const GuiStyle& style, float wrapWidth) const {
    ImFont* font = FontFor(style);
    float size = style.fontSize > 0 ? style.fontSize : font->FontSize;
    // The end of the text is passed explicitly because a string_view need not end in a zero; a
    // wrap width of 0 means no wrapping to ImGui.
    ImVec2 s = font->CalcTextSizeA(size, FLT_MAX, wrapWidth > 0 ? wrapWidth : 0, text.data(),
                                   text.data() + text.size());
    return {s.x, s.y};
}

bool ImGuiGui::Button(Rect rect, std::string_view text) {
    // ImGui asserts on a button without a size, so an empty rectangle is neither drawn nor
    // recorded.
    if (!inPass_ || rect.width <= 0 || rect.height <= 0) return false;
    // The pushed ID sets this control apart, which lets all buttons share one inner name.
    ImGui::PushID(static_cast<int>(ControlId('b', text, rect)));
    ImGui::SetCursorScreenPos(Min(rect));
    // ImGui reports the click when the mouse is released over the button that took the press, not
    // at the press itself.
    bool clicked = ImGui::InvisibleButton("##button", ImVec2(rect.width, rect.height));
    bool hovered = ImGui::IsItemHovered(), held = ImGui::IsItemActive();
    ImGui::PopID();
    RecordButton(rect, text, clicked);
    const ImGuiStyle& s = ImGui::GetStyle();
    ImGuiCol face = held      ? ImGuiCol_ButtonActive
                    : hovered ? ImGuiCol_ButtonHovered
                              : ImGuiCol_Button;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled(Min(rect), Max(rect), ToU32(Tinted(FromImVec4(s.Colors[face]))),
                      s.FrameRounding);
    GuiStyle label;
    label.alignment = TextAlign::MiddleCenter;
    label.wordWrap = false;
    // Taller buttons get larger captions: a 52-pixel menu button reads at 20 pixels.
    label.fontSize = std::clamp(rect.height * 0.4f, kDefaultFontSize, 28.0f);
    // Left untinted, because DrawLabel applies the tint and a second time would square it.
    label.color = FromImVec4(s.Colors[ImGuiCol_Text]);
    DrawLabel(rect, text, label);
    return clicked;
}

void ImGuiGui::Label(Rect rect, std::string_view text, const GuiStyle& style) {
    if (!inPass_) return;
    RecordLabel(rect, text, style);
    DrawLabel(rect, text, style);
}

// Paints without recording, so Button and Toggle can draw their captions through it without adding
// Label records.
void ImGuiGui::DrawLabel(Rect rect, std::string_view text, const GuiStyle& style) {
    if (!inPass_ || text.empty()) return;
    ImFont* font = FontFor(style);
    float size = style.fontSize > 0 ? style.fontSize : font->FontSize;
    // At least 1, as a rectangle of no width would otherwise give 0 and turn wrapping off.
    float wrap = style.wordWrap ? std::max(1.0f, rect.width) : 0.0f;
    const char* begin = text.data();
    const char* end = begin + text.size();
    ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, wrap, begin, end);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // Text too large for the rectangle is cut at its edges; the last argument keeps the enclosing
    // clip area in force as well.
    dl->PushClipRect(Min(rect), Max(rect), true);
    dl->AddText(font, size, Aligned(rect, extent, style.alignment), ToU32(Tinted(style.color)),
                begin, end, wrap);
    dl->PopClipRect();
}

bool ImGuiGui::Toggle(Rect rect, bool& value, std::string_view text) {
    if (!inPass_ || rect.width <= 0 || rect.height <= 0) return false;
    ImGui::PushID(static_cast<int>(ControlId('t', text, rect)));
    ImGui::SetCursorScreenPos(Min(rect));
    // The whole rectangle takes the click, caption included, not just the box.
    bool clicked = ImGui::InvisibleButton("##toggle", ImVec2(rect.width, rect.height));
    bool hovered = ImGui::IsItemHovered(), held = ImGui::IsItemActive();
    ImGui::PopID();
    // Flipped before recording and painting, so both show the new state in the pass of the click.
    if (clicked) value = !value;
    RecordToggle(rect, text, value);
    const ImGuiStyle& s = ImGui::GetStyle();
    // One default text line plus padding, but no higher than the row: with 3 pixels of padding the
    // box is 19, and in a row of 30 it starts floor(11 / 2) = 5 pixels down.
    float box = std::min(rect.height, kDefaultFontSize + 2 * s.FramePadding.y);
    Rect boxRect{rect.x, rect.y + std::floor((rect.height - box) / 2), box, box};
    ImGuiCol face = held      ? ImGuiCol_FrameBgActive
                    : hovered ? ImGuiCol_FrameBgHovered
                              : ImGuiCol_FrameBg;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled(Min(boxRect), Max(boxRect), ToU32(Tinted(FromImVec4(s.Colors[face]))),
                      s.FrameRounding);
    if (value) {
        // A box of 19 gets a margin of 4 on each side, which leaves a mark of 11.
        float pad = std::max(1.0f, std::floor(box / 4));
        Rect mark{boxRect.x + pad, boxRect.y + pad, box - 2 * pad, box - 2 * pad};
        dl->AddRectFilled(Min(mark), Max(mark),
                          ToU32(Tinted(FromImVec4(s.Colors[ImGuiCol_CheckMark]))));
    }
    GuiStyle label;
    label.alignment = TextAlign::MiddleLeft;
    label.wordWrap = false;
    label.color = FromImVec4(s.Colors[ImGuiCol_Text]);
    float textX = box + s.ItemInnerSpacing.x;
    DrawLabel({rect.x + textX, rect.y, std::max(0.0f, rect.width - textX), rect.height}, text,
              label);
    return clicked;
}

void ImGuiGui::FillRect(Rect rect, Color color) {
    if (!inPass_) return;
    RecordFill(rect, color);
    ImGui::GetWindowDrawList()->AddRectFilled(Min(rect), Max(rect), ToU32(Tinted(color)));
}

void ImGuiGui::DrawRectBorder(Rect r, float t, Color color) {
    if (!inPass_) return;
    RecordBorder(r, t, color);
    // The border is already recorded, but a thickness of zero, below zero or NaN paints nothing.
    if (!(t > 0)) return;
    // Held to half the shorter side, so opposite bars can meet but not overlap: a 10 by 6
    // rectangle gets at most 3.
    t = std::min({t, r.width / 2, r.height / 2});
    ImU32 c = ToU32(Tinted(color));
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // The top and bottom bars span the full width and the side bars fit between them, so a
    // translucent colour is not laid twice on the corners.
    dl->AddRectFilled({r.x, r.y}, {r.xMax(), r.y + t}, c);
    dl->AddRectFilled({r.x, r.yMax() - t}, {r.xMax(), r.yMax()}, c);
    dl->AddRectFilled({r.x, r.y + t}, {r.x + t, r.yMax() - t}, c);
    dl->AddRectFilled({r.xMax() - t, r.y + t}, {r.xMax(), r.yMax() - t}, c);
}

void ImGuiGui::DrawOverlay(const Overlay2D& overlay) {
    if (!inPass_) return;
    RecordOverlay(overlay);
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    for (const OverlayItem& item : overlay.items) {
        const Rect& r = item.rect;
        if (item.kind == OverlayItem::Kind::Text) {
            if (item.text.empty()) continue;
            ImFont* font = FontFor(item.style);
            float size = item.style.fontSize > 0 ? item.style.fontSize : font->FontSize;
            float wrap = item.style.wordWrap ? std::max(1.0f, r.width) : 0.0f;
            const char* begin = item.text.data();
            const char* end = begin + item.text.size();
            ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, wrap, begin, end);
            Color c = item.style.color;
            // The item's colour multiplies the style's, so it can fade or shade a text whose style
            // stays the same.
            c = {c.r * item.color.r, c.g * item.color.g, c.b * item.color.b, c.a * item.color.a};
            dl->PushClipRect(Min(r), Max(r), true);
            dl->AddText(font, size, Aligned(r, extent, item.style.alignment), ToU32(c), begin, end,
                        wrap);
            dl->PopClipRect();
            continue;
        }
        // Corners clockwise from the top left, turned about the pivot (clockwise on screen).
        Vector2 pivot{r.x + r.width * item.pivot.x, r.y + r.height * item.pivot.y};
        float a = item.rotation * kDegToRad, cs = std::cos(a), sn = std::sin(a);
        auto turn = [&](float x, float y) {
            float dx = x - pivot.x, dy = y - pivot.y;
            // With y running down, a point 10 to the right of the pivot turned by 90 degrees lands
            // 10 below it, which is clockwise to the viewer.
            return ImVec2(pivot.x + dx * cs - dy * sn, pivot.y + dx * sn + dy * cs);
        };
        ImVec2 p[4] = {turn(r.x, r.y), turn(r.xMax(), r.y), turn(r.xMax(), r.yMax()),
                       turn(r.x, r.yMax())};
        // Without a renderer, a texture or a nonzero name for it, the sprite becomes a plain quad
        // in its colour, still turned about its pivot.
        unsigned texture = item.texture && renderer_ ? renderer_->TextureName(item.texture) : 0;
        if (!texture) {
            dl->AddQuadFilled(p[0], p[1], p[2], p[3], ToU32(item.color));
            continue;
        }
        // Texture v runs up from the bottom, screen y down from the top.
        const Rect& uv = item.uv;
        // The OpenGL3 backend expects the GL texture name as the ImTextureID, so the number is
        // widened to pointer size and cast.
        dl->AddImageQuad(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture)), p[0],
                         p[1], p[2], p[3], {uv.x, uv.yMax()}, {uv.xMax(), uv.yMax()},
                         {uv.xMax(), uv.y}, {uv.x, uv.y}, ToU32(item.color));
    }
}

}  // namespace korvel
