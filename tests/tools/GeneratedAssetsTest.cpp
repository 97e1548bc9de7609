/*
 * Checks the shipped content against the files on disk: the pictures that tables, templates and
 * scenes refer to must exist as PNG files, and the maps' music must exist at a fitting loop
 * length. Wanted names are gathered into sets, so a picture referred to twice is looked up once.
 * Table ids become paths by fixed naming rules, while templates and scenes are searched as plain
 * text for quoted sprite paths. A picture may lie in the content folder or the generated one;
 * music is looked for in the generated folder alone.
 */
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

const std::filesystem::path kContent = HORDE_CONTENT_DIR;
const std::filesystem::path kGenerated = HORDE_GENERATED_DIR;

// A missing file leaves the stream without input, and parse() then throws, so the calling test
// fails instead of running on an empty table.
nlohmann::json table(const std::string& name) {
    std::ifstream in(kContent / "Json" / (name + ".json"));
    return nlohmann::json::parse(in);
}

// Every picture the tables name by id, by the path rule of its kind.
std::set<std::string> picturesOfTables() {
    std::set<std::string> paths;
    const auto each = [&](const std::string& name, const auto& add) {
        for (const auto& row : table(name))
            add(row);
    };
    each("heroDB", [&](const nlohmann::json& r) {
        const std::string id = std::to_string(r["id"].get<int>());
        for (const std::string& p : {"Hero_Spr/" + id, "HeadImage_Spr/" + id, "HeadImage_Spr/" + id + "-1",
                                     "PartnerHead_Spr/tx" + id, "endPartnerHead_Spr/head" + id})
            paths.insert("Sprite2D/" + p);
    });
    const auto byId = [&](const std::string& name, const std::string& prefix) {
        each(name,
             [&](const nlohmann::json& r) { paths.insert(prefix + std::to_string(r["id"].get<int>())); });
    };
    byId("abilityDB", "Sprite2D/Ability_Spr/smallSpr/ability");
    // Passives and talents share one prefix, so passive 3 and talent 3 would want the same
    // picture, abilities3, and the set keeps one entry.
    byId("passiveDB", "Sprite2D/Ability_Spr/smallSpr/abilities");
    byId("talentDB", "Sprite2D/Ability_Spr/smallSpr/abilities");
    byId("skillDB", "Sprite2D/skillLeft_Spr/left");
    byId("propDB", "Sprite2D/Prop_Spr/prop");
    byId("mapDB", "Sprite2D/SmallMap_Spr/");
    each("achDB", [&](const nlohmann::json& r) {
        paths.insert("Sprite2D/achImage_Spr/" + r["pic"].get<std::string>());
    });
    // The world art the templates draw, named as content/art/README.md lays down.
    each("heroDB", [&](const nlohmann::json& r) {
        const std::string id = std::to_string(r["id"].get<int>());
        paths.insert("Sprite2D/HeroBody_Spr/" + id + "_idle");
        paths.insert("Sprite2D/HeroBody_Spr/" + id + "_run");
    });
    each("monsterDB", [&](const nlohmann::json& r) {
        const std::string id = std::to_string(r["id"].get<int>());
        paths.insert("Sprite2D/Monster_Spr/enemy" + id + "_walk");
        paths.insert("Sprite2D/Monster_Spr/enemy" + id + "_die");
    });
    each("mapDB", [&](const nlohmann::json& r) {
        // The pieces are numbered from 1: a map with id 2 and mmap 3 wants G2_1, G2_2 and G2_3.
        for (int n = 1; n <= r["mmap"].get<int>(); ++n)
            paths.insert("Sprite2D/Map_Spr/G" + std::to_string(r["id"].get<int>()) + "_" + std::to_string(n));
    });
    for (const char* weapon : {"Whip", "Staff", "Doodle", "ShieldCap", "Arrows", "Lightning", "MBook",
                               "Hatchet", "Needle", "Cap", "Laurel", "Fireball", "LeftWing"}) {
        paths.insert(std::string("Sprite2D/Weapon_Spr/") + weapon);
        // Weapons want a second picture with an S suffix, as in Whip and WhipS; Laurel is the
        // exception.
        if (std::string(weapon) != "Laurel") paths.insert(std::string("Sprite2D/Weapon_Spr/") + weapon + "S");
    }
    for (int n = 1; n <= 4; ++n)
        paths.insert("Sprite2D/RankFrame_Spr/rankframe" + std::to_string(n));
    for (int n = 1; n <= 3; ++n)
        paths.insert("Sprite2D/ElementType_Spr/Dcon" + std::to_string(n));
    return paths;
}

// Every "Sprite2D/..." string written in a template or scene.
std::set<std::string> picturesOfTemplates() {
    std::set<std::string> paths;
    const std::regex sprite("\"(Sprite2D/[^\"]+)\"");
    for (const char* folder : {"Prefabs", "Scenes"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(kContent / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            // The match iterators point into this string, so it has to stay alive as a named
            // variable for the whole loop.
            const std::string text{std::istreambuf_iterator<char>(in), {}};
            for (std::sregex_iterator m(text.begin(), text.end(), sprite), end; m != end; ++m)
                paths.insert((*m)[1]);
        }
    }
    return paths;
}

bool exists(const std::string& path) {
    return std::filesystem::exists(kContent / (path + ".png")) ||
           std::filesystem::exists(kGenerated / (path + ".png"));
}

TEST(GeneratedAssets, EveryReferencedSpriteIsDrawn) {
    std::set<std::string> wanted = picturesOfTables();
    wanted.merge(picturesOfTemplates());
    // Guards against a pass over nothing: if the gathering broke and found few names, the loop
    // below would succeed without proving much.
    ASSERT_GT(wanted.size(), 100u);
    for (const std::string& path : wanted)
        EXPECT_TRUE(exists(path)) << path << ".png is missing";
}

TEST(GeneratedAssets, EveryMapHasItsMusic) {
    std::set<std::string> wanted = {"BGM/main"};
    for (const auto& row : table("mapDB"))
        wanted.insert("BGM/map" + std::to_string(row["id"].get<int>()));
    for (const std::string& path : wanted) {
        const std::filesystem::path file = kGenerated / (path + ".wav");
        ASSERT_TRUE(std::filesystem::exists(file)) << path << ".wav is missing";
        // Mono 16-bit at 22050 Hz after a 44-byte header: loops of 30 to 60 seconds.
        const double seconds = (std::filesystem::file_size(file) - 44) / 2.0 / 22050.0;
        // At 44100 bytes a second the sample data must be between 1323000 and 2646000 bytes long.
        EXPECT_GE(seconds, 30.0) << path;
        EXPECT_LE(seconds, 60.0) << path;
    }
}

}  // namespace
