#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/routine/Routine.h"
#include "persistence/AssetSingleton.h"

namespace game {

// The game's configuration asset: materials, colours and background variants,
// sprite names, curves, dialog templates and fixed values, read from
// data/config/const.json. It never changes while the game runs.
class Const : public AssetSingleton<Const> {
public:
    using MaterialRef = engine::Ref<engine::Material>;
    using MaterialList = std::vector<MaterialRef>;

    struct MaterialsRecord {
        MaterialRef water, bgGradientMat, ground;
        MaterialRef groundNormal, groundABBig;
        MaterialList balloons;
        MaterialList balloonsAndAdditionalBallons;
        MaterialList newFinishCubes;
        MaterialRef finishCubeRainbow;
        MaterialList cube;
    };
    struct BGVariant {
        glm::vec4 waterColor{1.0f}, bgGradient1{1.0f}, bgGradient2{1.0f}, ground{1.0f};
        MaterialList bodyMaterials;    // player, then the two rivals
        MaterialList balloonMaterials; // balloon piles per lane
        std::vector<glm::vec4> progressColors;
    };
    struct ColorsRecord {
        std::vector<BGVariant> bgVariants;
        glm::vec4 finishEntryBGActivated{1.0f};
        glm::vec4 progressionPanelActive{1.0f}, progressionPanelInactive{1.0f}, progressionPanelCurrent{1.0f};
    };
    // Sprite names: the interface toolkit resolves them to sprites.
    struct SpritesRecord {
        std::vector<std::string> skinsHelmet, skinsBalloon, flags;
    };
    struct CurvesRecord {
        engine::AnimationCurve warpX, warpY;
    };
    // Dialog template names, as the template registry knows them.
    struct DialogsRecord {
        std::vector<std::string> dialogs;
    };
    struct FixedValuesRecord {
        std::vector<std::string> GLOBAL_NICKNAMES = DefaultNicknames();
        // 500 fake player names: 30 % bare names, 55 % "Name-NNNN", 15 % "Guest-NNNN".
        std::vector<std::string> GenerateNicknames() const;
        // 300 capitalised given and family names from many cultures.
        static const std::vector<std::string>& DefaultNicknames();
    };
    // The maker's links the settings open; each an https address.
    struct LinksRecord {
        std::string website = "https://heliumdash.example.com";
        std::string privacyPolicy = "https://heliumdash.example.com/privacy";
        std::string termsOfService = "https://heliumdash.example.com/terms";
        std::string socialFirst = "https://social-one.example.com/heliumdash";
        std::string socialSecond = "https://social-two.example.com/heliumdash";
        std::string download = "https://heliumdash.example.com/download";
    };
    struct MeshesRecord {};
    struct FontsRecord {};

    // Shared waits for timed routines: co_await Const::WFS::SECOND.
    struct WFS {
        static constexpr engine::Seconds POINT_ONE_SECOND{0.1f};
        static constexpr engine::Seconds POINT_TWO_SECOND{0.2f};
        static constexpr engine::Seconds POINT_THREE_SECOND{0.3f};
        static constexpr engine::Seconds POINT_FOUR_SECOND{0.4f};
        static constexpr engine::Seconds POINT_FIVE_SECOND{0.5f};
        static constexpr engine::Seconds POINT_SIX_SECOND{0.6f};
        static constexpr engine::Seconds POINT_SEVEN_SECOND{0.7f};
        static constexpr engine::Seconds POINT_EIGHT_SECOND{0.8f};
        static constexpr engine::Seconds POINT_NINE_SECOND{0.9f};
        static constexpr engine::Seconds SECOND{1.0f};
    };

    MaterialsRecord materials;
    ColorsRecord colors;
    SpritesRecord sprites;
    CurvesRecord curves;
    DialogsRecord dialogs;
    FixedValuesRecord fixedValues;
    LinksRecord links;
    MeshesRecord meshes;
    FontsRecord fonts;

    // The loaded asset's records. Before any asset is loaded they answer empty
    // records (and the built-in name pool), with one error on the log.
    static const MaterialsRecord& Materials();
    static const ColorsRecord& Colors();
    static const SpritesRecord& Sprites();
    static const CurvesRecord& Curves();
    static const DialogsRecord& Dialogs();
    static const FixedValuesRecord& FixedValues();
    static const LinksRecord& Links();
    static const MeshesRecord& Meshes();
    static const FontsRecord& Fonts();

    // Reads the asset from a JSON file, creates its materials and adds everything to
    // world (the current world when null). On a bad file: nullptr, nothing added, and
    // error (also logged) says "<file>: <field>: <what was expected>".
    static Const* Load(const std::string& path, std::string* error = nullptr, engine::World* world = nullptr);
    // The same from the file's text; path names the file in errors.
    static Const* LoadText(const std::string& text, const std::string& path, std::string* error = nullptr,
                           engine::World* world = nullptr);
    // The same from parsed JSON; source names the file in errors.
    static Const* LoadJson(const nlohmann::json& doc, const std::string& source, std::string* error = nullptr,
                           engine::World* world = nullptr);
    // <content dir>/config/const.json, the content dir being Application::contentDir()
    // when set, else the source tree's data folder.
    static std::string DefaultPath();
};

} // namespace game
