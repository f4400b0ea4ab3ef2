// The shared window of the screenshot checks: one SDL window with OpenGL 3.3, the GL renderer
// and the ImGui GUI, opened once for the whole binary (ctest runs it under xvfb-run with Mesa's
// software rasteriser, see tests.cmake), and helpers that read pixels back through a PNG file.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/gui/imgui_gui.h"
#include "engine/render/camera_math.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/image.h"
#include "engine/window/window.h"

namespace korvel {

inline constexpr int kWidth = 640, kHeight = 360;

inline bool Near(Color a, Color b, float tolerance = 3 / 255.0f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

inline std::string Describe(Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ")";
}

inline DrawMaterial Unlit(Color c) {
    DrawMaterial m;
    m.color = c;
    m.unlit = true;
    return m;
}

class GlScreen : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        WindowSettings settings;
        settings.title = "korvel render checks";
        settings.width = kWidth;
        settings.height = kHeight;
        settings.resizable = false;
        settings.vsync = false;
        window_ = Window::Open(settings);
        if (!window_) return;
        renderer_ = GlRenderer::Create(window_->dialect());
        if (renderer_) gui_ = ImGuiGui::Create(*window_, renderer_.get());
    }
    static void TearDownTestSuite() {
        gui_.reset();
        renderer_.reset();
        window_.reset();
    }
    void SetUp() override {
        ASSERT_TRUE(window_ && renderer_ && gui_)
            << "no window with OpenGL 3.3 (run under xvfb-run, see tests.cmake)";
        std::vector<WindowEvent> events;
        window_->PollEvents(events);
        ASSERT_EQ(window_->drawableWidth(), kWidth);
        ASSERT_EQ(window_->drawableHeight(), kHeight);
    }

    // A frame with one camera at the origin looking along +z.
    static RenderFrame Frame(Color clear = Color::Black()) {
        RenderFrame f;
        f.screenWidth = kWidth;
        f.screenHeight = kHeight;
        CameraDesc camera;
        camera.name = "main";
        camera.clearColor = clear;
        camera.farClip = 100;
        f.cameras.push_back(camera);
        return f;
    }

    // The frame as the screen shows it, through a PNG file and back. With
    // KORVEL_KEEP_SCREENSHOTS set to a folder the files stay there for a person to look at.
    static Image Screenshot(const char* name) {
        Image shot = renderer_->Capture();
        window_->SwapBuffers();
        return ThroughPng(shot, name);
    }
    static Image ThroughPng(const Image& shot, const char* name) {
        const char* keep = std::getenv("KORVEL_KEEP_SCREENSHOTS");
        std::filesystem::path path =
            keep ? std::filesystem::path(keep) / (std::string(name) + ".png")
                 : std::filesystem::temp_directory_path() /
                       ("korvel_" + std::string(name) + "_" + std::to_string(::getpid()) + ".png");
        EXPECT_TRUE(WritePng(path.string(), shot));
        Image back = ReadImage(path.string());
        if (!keep) std::filesystem::remove(path);
        return back;
    }

    // The pixel of the image at a screen point (origin bottom left).
    static Color AtScreenPoint(const Image& img, Vector3 screen) {
        return img.At(static_cast<int>(screen.x), img.height - 1 - static_cast<int>(screen.y));
    }

    // One window per process: every check of the binary shares it.
    static inline std::unique_ptr<Window> window_;
    static inline std::unique_ptr<GlRenderer> renderer_;
    static inline std::unique_ptr<ImGuiGui> gui_;
};

}  // namespace korvel
