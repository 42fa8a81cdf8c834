// screens_fixture.h: a scratch game folder for the roster and screen tests: the working
// directory moves into it for the test (roster names are relative to the game's folder),
// with small characters, stages and archives written on demand.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../stage/sprite_fixture.h"
#include "deffile/deffile.h"

class ScratchGame : public testing::Test {
protected:
    void SetUp() override {
        root_ = std::string(VOSTRI_BINARY_DIR) + "/scratch-screens-" + std::to_string(getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(root_);
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(root_);
    }

    static void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::filesystem::path p(path);
        if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr) << path;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    static void write_text(const std::string& path, const std::string& text) {
        write_bytes(path, std::vector<uint8_t>(text.begin(), text.end()));
    }

    // chars/<name>/<name>.def naming its display name and a sprite archive holding the two
    // portraits (the small one red, the big one blue) unless portraits is false.
    static void write_character(const std::string& name, const std::string& displayname, bool portraits = true) {
        const std::string dir = "chars/" + name + "/";
        write_text(dir + name + ".def", "[Info]\nname = \"" + name + "\"\ndisplayname = \"" + displayname +
                                            "\"\n[Files]\nsprite = " + name + ".sff\n");
        std::vector<FixtureImage> images = {solid_image(0, 0, 2, 2, PixWhite)};
        if (portraits) {
            images.push_back(solid_image(9000, 0, 6, 5, PixRed, 3, 3));
            images.push_back(solid_image(9000, 1, 20, 30, PixBlue, 7, 7));
        }
        write_bytes(dir + name + ".sff", fixture_sff(images));
    }

    static void write_stage(const std::string& path, const std::string& name) {
        write_text(path, "[Info]\nname = \"" + name + "\"\n[Camera]\nstartx = 0\n[BGDef]\nbgclearcolor = 0,0,0\n");
    }

    static FileName file(const std::string& path) {
        FileName f;
        set_file_name(f, path);
        return f;
    }

private:
    std::string root_;
    std::filesystem::path previous_;
};
