/*
 * Gives render tests a complete App whose output goes to a backend that only records it. The
 * constructor points Resources at the test's folder, installs the backend and creates the camera,
 * and the destructor undoes the two global settings. A test then writes pictures, adds sprites
 * that name them, runs frame() and reads the result through drawn().
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/app/App.h"
#include "engine/core/Entity.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Sprite.h"
#include "tests/support/TestDataDir.h"

namespace engine::render_testing {

// An App drawing into a 1000 x 560 null backend through a camera at the origin that shows 56 units
// of height: 10 output pixels per world unit. Pictures are fake PNG headers (all the null backend
// reads) written into the test's own data folder.
class RenderTest : public ::testing::Test {
protected:
    // Follows from 560 pixels over twice the camera's size of 28, so it must change along with
    // either.
    static constexpr float kPixelsPerUnit = 10.f;

    RenderTest() {
        std::filesystem::create_directories(root_);
        Resources::setRoots({root_});
        auto backend = std::make_unique<NullRenderBackend>(Vec2{1000.f, 560.f});
        // Ownership moves to RenderBackend on the next line, so the raw pointer is taken first. It
        // must not be used once the destructor has replaced the backend.
        null_ = backend.get();
        RenderBackend::setActive(std::move(backend));
        camera_ = world().createEntity("Main Camera");
        camera_->addComponent<Camera>().orthographicSize = 28.f;
    }
    ~RenderTest() override {
        // This body runs before the members are destroyed, so app_ and its entities go after the
        // backend has been replaced.
        RenderBackend::setActive(nullptr);
        Resources::setRoots({});
    }

    App& app() { return app_; }
    World& world() { return app_.world(); }
    NullRenderBackend& backend() { return *null_; }
    Camera& camera() { return *camera_->getComponent<Camera>(); }

    // A picture of w x h texels; a strip of `frames` frames side by side when frames > 1.
    void picture(const std::string& assetPath, int w, int h, int frames = 1, float fps = 0.f) {
        const std::filesystem::path png = root_ / (assetPath + ".png");
        std::filesystem::create_directories(png.parent_path());
        std::ofstream out(png, std::ios::binary);
        const unsigned char header[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                          0,    0,   0,   13,  'I',  'H',  'D',  'R'};
        out.write(reinterpret_cast<const char*>(header), sizeof header);
        // Width goes first, then height, each with its most significant byte in front: 40 becomes
        // 0, 0, 0, 40.
        for (int v : {w, h}) {
            const unsigned char be[4] = {static_cast<unsigned char>(v >> 24),
                                         static_cast<unsigned char>(v >> 16),
                                         static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
            out.write(reinterpret_cast<const char*>(be), 4);
        }
        // The length is passed because the text contains zero bytes, at which a plain stream write
        // would stop.
        out.write("\x08\x06\x00\x00\x00", 5);
        // A single picture gets no side file, so its fps is dropped. The frame width is a
        // whole-number division, 80 / 4 = 20, so w should be a multiple of frames.
        if (frames > 1) {
            std::ofstream side(root_ / (assetPath + ".json"));
            side << R"({"frames": )" << frames << R"(, "frameWidth": )" << w / frames
                 << R"(, "frameHeight": )" << h << R"(, "fps": )" << fps << "}";
        }
    }

    Sprite& sprite(const std::string& name, const std::string& assetPath, Vec3 at = {}) {
        Entity* e = world().createEntity(name);
        e->setPosition(at);
        auto& s = e->addComponent<Sprite>();
        // This is the same path that picture() takes, without an extension.
        s.sprite = assetPath;
        return s;
    }

    void frame(float dt = App::kDefaultFrameTime) { app_.frame(dt); }
    const DrawList& drawn() const { return null_->lastFrame(); }

private:
    // Google Test builds the fixture while its test is current, so the test's name is already
    // available here.
    std::filesystem::path root_ =
        ::testing_support::testDataDir() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    App app_;
    NullRenderBackend* null_ = nullptr;
    Entity* camera_ = nullptr;
};

}  // namespace engine::render_testing
