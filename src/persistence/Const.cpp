/*
 * Turns a JSON document into the configuration asset and answers its records to the rest of the
 * game. Load reads a file's text, LoadText parses it and LoadJson runs the section readers over a
 * fresh asset, each handing on to the next. A bad field throws from deep inside the readers, and
 * LoadJson turns that into a logged message and nullptr. New materials wait in the Reader until
 * the whole document has passed; then they and the asset join the world. The static accessors look
 * the asset up on every call and fall back to default records when there is none.
 */
#include "persistence/Const.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

#ifndef HD_SOURCE_DATA_DIR
// Used when the build does not define the macro; being relative, it is resolved against the
// working directory.
#define HD_SOURCE_DATA_DIR "data"
#endif

namespace game {
namespace {

using nlohmann::json;

// Carries a finished message from any depth of the reading code up to LoadJson, which catches it
// by type and goes no further with the document.
struct ConfigError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads one document, naming the file and the field in every complaint.
class Reader {
public:
    // The world is held by reference, so it must outlive the reader. Nothing is added to it before
    // Commit.
    Reader(std::string source, engine::World& world) : source_(std::move(source)), world_(world) {}

    // Builds messages such as "const.json: Colors.bgVariants[0].ground: missing". It always
    // throws, and [[noreturn]] is what lets Colour end in a call to it without returning a value.
    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        throw ConfigError(source_ + ": " + field + ": " + what);
    }

    // Every member of obj must be one of the known names: a misspelt field would
    // otherwise be silently ignored.
    void OnlyFields(const json& obj, const std::string& field, std::initializer_list<const char*> known) const {
        // An empty field stands for the top level, shown as "(document)". Section readers call
        // this before they look up members, so later code can take it that the value is an object.
        if (!obj.is_object()) Fail(field.empty() ? "(document)" : field, "expected an object");
        for (const auto& [key, value] : obj.items()) {
            bool ok = false;
            for (const char* k : known) ok = ok || key == k;
            if (!ok) Fail(Join(field, key), "unknown field");
        }
    }

    // Builds the dotted path used in messages: "Colors" and "ground" give "Colors.ground", while
    // an empty first part gives the second alone, with no leading dot.
    static std::string Join(const std::string& a, const std::string& b) { return a.empty() ? b : a + "." + b; }
    static std::string Index(const std::string& a, std::size_t i) { return a + "[" + std::to_string(i) + "]"; }

    glm::vec4 Colour(const json& v, const std::string& field) const {
        const char* expected = "expected a colour: \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] floats 0..1";
        if (v.is_string()) {
            const std::string s = v.get<std::string>();
            // Length 7 is '#' with three pairs of digits, length 9 adds a fourth pair for alpha.
            if ((s.size() != 7 && s.size() != 9) || s[0] != '#') Fail(field, expected);
            glm::vec4 c(1.0f);
            // Pair i starts at character 1 + 2i. "#FF8000" has size 7, so i runs over 0, 1, 2 and
            // alpha keeps its starting 1; "#FF800080" runs to i = 3 and gets alpha 128 / 255,
            // about 0.5.
            for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
                const std::string pair = s.substr(1 + i * 2, 2);
                // The digits are checked by hand because stoi is more lenient: it would take "+F"
                // or " F", and would stop quietly at the G of "1G".
                if (pair.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) Fail(field, expected);
                c[static_cast<int>(i)] = static_cast<float>(std::stoi(pair, nullptr, 16)) / 255.0f;
            }
            return c;
        }
        // With three numbers the loop leaves the fourth component at 1, so the colour is opaque.
        // An array of another length falls through to the failure at the end.
        if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
            glm::vec4 c(1.0f);
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_number()) Fail(Index(field, i), "expected a number");
                c[static_cast<int>(i)] = v[i].get<float>();
            }
            return c;
        }
        Fail(field, expected);
    }

    std::vector<std::string> Strings(const json& v, const std::string& field) const {
        if (!v.is_array()) Fail(field, "expected a list of names");
        std::vector<std::string> out;
        for (std::size_t i = 0; i < v.size(); ++i) {
            // Empty names are refused, but an empty list passes; a caller that needs at least one
            // entry has to check for itself.
            if (!v[i].is_string() || v[i].get<std::string>().empty()) Fail(Index(field, i), "expected a non-empty name");
            out.push_back(v[i].get<std::string>());
        }
        return out;
    }

    // Creates one material per entry and records it by name. It has to run before any call to
    // Material, which can find nothing but what was recorded here.
    void ReadMaterialLibrary(const json& lib) {
        if (!lib.is_object()) Fail("materials", "expected an object of material name -> colour properties");
        for (const auto& [name, props] : lib.items()) {
            const std::string field = Join("materials", name);
            if (!props.is_object()) Fail(field, "expected an object of colour properties such as \"_Color\"");
            auto material = std::make_unique<engine::Material>(name);
            // A library entry holds colours and nothing else, so each property value goes through
            // Colour. A bad one is reported with its full path, as in "materials.Red._Color".
            for (const auto& [prop, colour] : props.items()) material->SetColor(prop, Colour(colour, Join(field, prop)));
            pending_.push_back(std::move(material));
            // The map keeps a plain pointer to the material on the heap. It stays valid when
            // pending_ grows, since growing moves the unique_ptr and not the material.
            byName_[name] = pending_.back().get();
        }
    }

    // Looks a name up by exact, case-sensitive match. The reference it returns points at a
    // material that the reader still owns until Commit passes it to the world.
    Const::MaterialRef Material(const json& v, const std::string& field) const {
        if (!v.is_string()) Fail(field, "expected the name of a material from \"materials\"");
        auto it = byName_.find(v.get<std::string>());
        if (it == byName_.end()) Fail(field, "no material named \"" + v.get<std::string>() + "\" in \"materials\"");
        return Const::MaterialRef(it->second);
    }

    // Keeps the order and any repeats of the JSON list, so positions in the result match positions
    // in the document. One unknown name fails the whole load.
    Const::MaterialList Materials(const json& v, const std::string& field) const {
        if (!v.is_array()) Fail(field, "expected a list of material names");
        Const::MaterialList out;
        for (std::size_t i = 0; i < v.size(); ++i) out.push_back(Material(v[i], Index(field, i)));
        return out;
    }

    // Reads a list of keyframes. An empty list is refused, so a document that wants the default
    // curve must leave the field out.
    engine::AnimationCurve Curve(const json& v, const std::string& field) const {
        if (!v.is_array() || v.empty()) Fail(field, "expected a list of keys {\"time\", \"value\", \"inTangent\", \"outTangent\"}");
        std::vector<engine::Keyframe> keys;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const std::string kf = Index(field, i);
            OnlyFields(v[i], kf, {"time", "value", "inTangent", "outTangent"});
            engine::Keyframe k;
            k.time = Number(v[i], kf, "time", true);
            k.value = Number(v[i], kf, "value", true);
            // Tangents may be left out and are then 0, which makes the curve flat at that key.
            k.inTangent = Number(v[i], kf, "inTangent", false);
            k.outTangent = Number(v[i], kf, "outTangent", false);
            // Times must rise strictly: 0, 0.5, 0.5 fails at the third key. The first key has
            // nothing to be compared with, so it may start at any time.
            if (!keys.empty() && k.time <= keys.back().time) Fail(Join(kf, "time"), "expected times in increasing order");
            keys.push_back(k);
        }
        return engine::AnimationCurve(std::move(keys));
    }

    // Leaving out an optional number gives 0, but a value that is present with the wrong type
    // still fails, even when the field is optional.
    float Number(const json& obj, const std::string& field, const char* name, bool required) const {
        if (!obj.contains(name)) {
            if (required) Fail(Join(field, name), "missing");
            return 0.0f;
        }
        if (!obj[name].is_number()) Fail(Join(field, name), "expected a number");
        return obj[name].get<float>();
    }

    // The check comes first because operator[] on a const object requires the key to exist. The
    // result refers into obj and is valid only as long as the document is.
    const json& Required(const json& obj, const std::string& field, const char* name) const {
        if (!obj.contains(name)) Fail(Join(field, name), "missing");
        return obj[name];
    }

    // Hands the materials to the world once the whole document has been read.
    void Commit() {
        // Moves ownership to the world. The list then holds null pointers, and clearing it means
        // that a second call adds nothing.
        for (auto& m : pending_) world_.AddAsset(std::move(m));
        pending_.clear();
    }

private:
    std::string source_;
    engine::World& world_;
    // Owns the new materials until Commit. If reading fails they are destroyed with the reader,
    // which is how a bad document leaves the world as it was.
    std::vector<std::unique_ptr<engine::Material>> pending_;
    // Lookup by name into the materials owned by pending_; it owns nothing itself.
    std::map<std::string, engine::Material*> byName_;
};

// Fills the shared material references. Every field is optional, and one that is absent keeps its
// empty reference or list, so users of the record must expect that.
void ReadMaterials(Reader& r, const json& v, Const::MaterialsRecord& m) {
    const std::string f = "Materials";
    r.OnlyFields(v, f, {"water", "bgGradientMat", "ground", "groundNormal", "groundABBig", "balloons",
                        "balloonsAndAdditionalBallons", "newFinishCubes", "finishCubeRainbow", "cube"});
    // The two helpers use the same name for the lookup and for the error path, so these cannot
    // drift apart. A new field also has to be added to the known names above, or OnlyFields
    // rejects it.
    auto one = [&](const char* name, Const::MaterialRef& out) {
        if (v.contains(name)) out = r.Material(v[name], Reader::Join(f, name));
    };
    auto list = [&](const char* name, Const::MaterialList& out) {
        if (v.contains(name)) out = r.Materials(v[name], Reader::Join(f, name));
    };
    one("water", m.water);
    one("bgGradientMat", m.bgGradientMat);
    one("ground", m.ground);
    one("groundNormal", m.groundNormal);
    one("groundABBig", m.groundABBig);
    list("balloons", m.balloons);
    list("balloonsAndAdditionalBallons", m.balloonsAndAdditionalBallons);
    list("newFinishCubes", m.newFinishCubes);
    one("finishCubeRainbow", m.finishCubeRainbow);
    list("cube", m.cube);
}

// Reads the background variants, which are required, and then the single colours, which stay white
// when left out.
void ReadColors(Reader& r, const json& v, Const::ColorsRecord& c) {
    const std::string f = "Colors";
    r.OnlyFields(v, f, {"bgVariants", "finishEntryBGActivated", "progressionPanelActive", "progressionPanelInactive",
                        "progressionPanelCurrent"});
    const json& variants = r.Required(v, f, "bgVariants");
    const std::string vf = Reader::Join(f, "bgVariants");
    // Levels pick a variant by number, so an empty list would leave nothing to pick.
    if (!variants.is_array() || variants.empty()) r.Fail(vf, "expected a non-empty list of background variants");
    // Variants are appended in document order, so reordering them in the file changes what each
    // number picks.
    for (std::size_t i = 0; i < variants.size(); ++i) {
        const json& e = variants[i];
        const std::string ef = Reader::Index(vf, i);
        r.OnlyFields(e, ef, {"waterColor", "bgGradient1", "bgGradient2", "ground", "bodyMaterials", "balloonMaterials",
                             "progressColors"});
        // Each variant must give its four colours; the material and progress colour lists may be
        // missing and then stay empty.
        Const::BGVariant bg;
        bg.waterColor = r.Colour(r.Required(e, ef, "waterColor"), Reader::Join(ef, "waterColor"));
        bg.bgGradient1 = r.Colour(r.Required(e, ef, "bgGradient1"), Reader::Join(ef, "bgGradient1"));
        bg.bgGradient2 = r.Colour(r.Required(e, ef, "bgGradient2"), Reader::Join(ef, "bgGradient2"));
        bg.ground = r.Colour(r.Required(e, ef, "ground"), Reader::Join(ef, "ground"));
        if (e.contains("bodyMaterials")) bg.bodyMaterials = r.Materials(e["bodyMaterials"], Reader::Join(ef, "bodyMaterials"));
        if (e.contains("balloonMaterials"))
            bg.balloonMaterials = r.Materials(e["balloonMaterials"], Reader::Join(ef, "balloonMaterials"));
        if (e.contains("progressColors")) {
            const json& pc = e["progressColors"];
            const std::string pf = Reader::Join(ef, "progressColors");
            if (!pc.is_array()) r.Fail(pf, "expected a list of colours");
            for (std::size_t k = 0; k < pc.size(); ++k) bg.progressColors.push_back(r.Colour(pc[k], Reader::Index(pf, k)));
        }
        c.bgVariants.push_back(std::move(bg));
    }
    // Overwrites the target only when the field is present, so the record's default holds
    // otherwise.
    auto colour = [&](const char* name, glm::vec4& out) {
        if (v.contains(name)) out = r.Colour(v[name], Reader::Join(f, name));
    };
    colour("finishEntryBGActivated", c.finishEntryBGActivated);
    colour("progressionPanelActive", c.progressionPanelActive);
    colour("progressionPanelInactive", c.progressionPanelInactive);
    colour("progressionPanelCurrent", c.progressionPanelCurrent);
}

// Links leave the game for a browser: only plain https addresses, as the link
// opener will take them, with no spaces or control characters.
bool IsHttpsLink(const std::string& url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size() || url.compare(0, scheme.size(), scheme) != 0) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Without the cast, bytes of 0x80 and above would be negative where char is signed, and
        // would count as control characters. 0x7F is the delete character.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
}

// Replaces the built-in addresses one by one: a link that is absent keeps the default from
// LinksRecord, and one that is present but malformed fails the load instead of falling back.
void ReadLinks(Reader& r, const json& v, Const::LinksRecord& links) {
    const std::string f = "Links";
    r.OnlyFields(v, f, {"website", "privacyPolicy", "termsOfService", "socialFirst", "socialSecond", "download"});
    auto link = [&](const char* name, std::string& out) {
        if (!v.contains(name)) return;
        const std::string field = Reader::Join(f, name);
        if (!v[name].is_string() || !IsHttpsLink(v[name].get<std::string>()))
            r.Fail(field, "expected an https address without spaces");
        out = v[name].get<std::string>();
    };
    link("website", links.website);
    link("privacyPolicy", links.privacyPolicy);
    link("termsOfService", links.termsOfService);
    link("socialFirst", links.socialFirst);
    link("socialSecond", links.socialSecond);
    link("download", links.download);
}

// Checks the top-level names and then reads the sections in a fixed order into c. It may throw
// halfway with c partly filled, so the caller must drop c on failure.
void ReadDocument(Reader& r, const json& doc, Const& c) {
    // "materials" and "Materials" are two different sections: the first defines materials, the
    // second assigns them by name to the game's uses.
    r.OnlyFields(doc, "", {"materials", "Materials", "Colors", "Sprites", "Curves", "Dialogs", "FixedValues", "Meshes", "Fonts", "Links"});
    // The library must be read first, because both the Materials and the Colors sections look up
    // names in it.
    if (doc.contains("materials")) r.ReadMaterialLibrary(doc["materials"]);
    if (doc.contains("Materials")) ReadMaterials(r, doc["Materials"], c.materials);
    // Colors is the one section that must be present, since it holds the background variants.
    ReadColors(r, r.Required(doc, "", "Colors"), c.colors);
    if (doc.contains("Sprites")) {
        const json& s = doc["Sprites"];
        r.OnlyFields(s, "Sprites", {"skinsHelmet", "skinsBalloon", "flags"});
        if (s.contains("skinsHelmet")) c.sprites.skinsHelmet = r.Strings(s["skinsHelmet"], "Sprites.skinsHelmet");
        if (s.contains("skinsBalloon")) c.sprites.skinsBalloon = r.Strings(s["skinsBalloon"], "Sprites.skinsBalloon");
        if (s.contains("flags")) c.sprites.flags = r.Strings(s["flags"], "Sprites.flags");
    }
    if (doc.contains("Curves")) {
        const json& s = doc["Curves"];
        r.OnlyFields(s, "Curves", {"warpX", "warpY"});
        if (s.contains("warpX")) c.curves.warpX = r.Curve(s["warpX"], "Curves.warpX");
        if (s.contains("warpY")) c.curves.warpY = r.Curve(s["warpY"], "Curves.warpY");
    }
    if (doc.contains("Dialogs")) {
        const json& s = doc["Dialogs"];
        r.OnlyFields(s, "Dialogs", {"dialogs"});
        if (s.contains("dialogs")) c.dialogs.dialogs = r.Strings(s["dialogs"], "Dialogs.dialogs");
    }
    if (doc.contains("FixedValues")) {
        const json& s = doc["FixedValues"];
        r.OnlyFields(s, "FixedValues", {"GLOBAL_NICKNAMES"});
        if (s.contains("GLOBAL_NICKNAMES")) {
            // Leaving the field out keeps the built-in name pool that the record starts with;
            // giving an empty list is an error.
            c.fixedValues.GLOBAL_NICKNAMES = r.Strings(s["GLOBAL_NICKNAMES"], "FixedValues.GLOBAL_NICKNAMES");
            if (c.fixedValues.GLOBAL_NICKNAMES.empty()) r.Fail("FixedValues.GLOBAL_NICKNAMES", "expected at least one name");
        }
    }
    if (doc.contains("Links")) ReadLinks(r, doc["Links"], c.links);
    // With no known names, only an empty object passes here.
    if (doc.contains("Meshes")) r.OnlyFields(doc["Meshes"], "Meshes", {});
    if (doc.contains("Fonts")) r.OnlyFields(doc["Fonts"], "Fonts", {});
}

// The flag lasts for the whole process, so accessors called every frame do not flood the log. An
// asset that goes away after the first report is not reported again.
void ReportMissingOnce() {
    static bool reported = false;
    if (reported) return;
    reported = true;
    engine::Log::Error("Const: no configuration asset is loaded; using empty values");
}

// Serves all the accessors: the member pointer selects the record in the loaded asset. Without an
// asset it returns a default-built record of the same type, so callers get a usable reference and
// need no null check.
template <class R>
const R& Record(R Const::*member) {
    if (const Const* c = Const::Instance()) return c->*member;
    ReportMissingOnce();
    // These are static so that the returned reference stays valid after the call. They are built
    // the first time this line is reached, once for each R.
    static const Const::MaterialsRecord materials;
    static const Const::ColorsRecord colors;
    static const Const::SpritesRecord sprites;
    static const Const::CurvesRecord curves;
    static const Const::DialogsRecord dialogs;
    static const Const::FixedValuesRecord fixedValues;
    static const Const::LinksRecord links;
    static const Const::MeshesRecord meshes;
    static const Const::FontsRecord fonts;
    // The choice must be made at compile time: in an ordinary if, every branch would have to
    // convert to const R&, and the other record types do not.
    if constexpr (std::is_same_v<R, Const::MaterialsRecord>) return materials;
    else if constexpr (std::is_same_v<R, Const::ColorsRecord>) return colors;
    else if constexpr (std::is_same_v<R, Const::SpritesRecord>) return sprites;
    else if constexpr (std::is_same_v<R, Const::CurvesRecord>) return curves;
    else if constexpr (std::is_same_v<R, Const::DialogsRecord>) return dialogs;
    else if constexpr (std::is_same_v<R, Const::FixedValuesRecord>) return fixedValues;
    else if constexpr (std::is_same_v<R, Const::LinksRecord>) return links;
    else if constexpr (std::is_same_v<R, Const::MeshesRecord>) return meshes;
    else return fonts;
}

} // namespace

// The reference points into the current asset, so ask again rather than keep it beyond the life of
// that asset.
const Const::MaterialsRecord& Const::Materials() { return Record(&Const::materials); }
const Const::ColorsRecord& Const::Colors() { return Record(&Const::colors); }
const Const::SpritesRecord& Const::Sprites() { return Record(&Const::sprites); }
const Const::CurvesRecord& Const::Curves() { return Record(&Const::curves); }
const Const::DialogsRecord& Const::Dialogs() { return Record(&Const::dialogs); }
const Const::FixedValuesRecord& Const::FixedValues() { return Record(&Const::fixedValues); }
const Const::LinksRecord& Const::Links() { return Record(&Const::links); }
const Const::MeshesRecord& Const::Meshes() { return Record(&Const::meshes); }
const Const::FontsRecord& Const::Fonts() { return Record(&Const::fonts); }

// Draws 500 names at random from the pool. Draws are independent, so the same name can turn up
// more than once.
std::vector<std::string> Const::FixedValuesRecord::GenerateNicknames() const {
    // Falling back to the built-in names keeps count above 0, without which there would be no
    // valid index to draw. Both choices are references, so the list is not copied.
    const std::vector<std::string>& pool = GLOBAL_NICKNAMES.empty() ? DefaultNicknames() : GLOBAL_NICKNAMES;
    const int count = static_cast<int>(pool.size());
    // Indexing this way depends on Range leaving out its upper bound, as pool[count] would be past
    // the end.
    auto anyName = [&]() -> const std::string& { return pool[static_cast<std::size_t>(engine::Random::Range(0, count))]; };
    // Both bounds have four digits, so the suffix always does too.
    auto number = [] { return std::to_string(engine::Random::Range(1234, 9423)); };
    std::vector<std::string> names;
    names.reserve(500);
    for (int i = 0; i < 500; ++i) {
        // One draw decides the form, with 0.85 - 0.3 giving the middle share: 0.1 yields a bare
        // "Emma", 0.5 yields "Emma-4821" and 0.9 yields "Guest-4821".
        const double v = engine::Random::Unit();
        if (v < 0.3) names.push_back(anyName());
        else if (v < 0.85) names.push_back(anyName() + "-" + number());
        else names.push_back("Guest-" + number());
    }
    return names;
}

// Also supplies the starting value of GLOBAL_NICKNAMES, so every new FixedValuesRecord copies this
// list.
const std::vector<std::string>& Const::FixedValuesRecord::DefaultNicknames() {
    // Being local to the function, the list is built on first use and is ready even for a record
    // created during static initialisation.
    static const std::vector<std::string> pool = {
    "Liam", "Olivia", "Noah", "Emma", "Oliver", "Ava", "Elijah", "Sophia", "Lucas", "Mia", "Mateo", "Amelia",
    "Levi", "Harper", "Ethan", "Evelyn", "James", "Charlotte", "Benjamin", "Isabella", "Henry", "Abigail",
    "Jack", "Emily", "Daniel", "Ella", "Samuel", "Grace", "Owen", "Chloe", "Anna-Maria", "Jean-Luc",
    "Marie-Claire", "Hans-Peter", "Karl-Heinz", "Jan-Erik", "Ana-Sofia", "Mary-Jane", "Pierre-Louis",
    "Eva-Lotta", "Luca", "Giulia", "Marco", "Francesca", "Alessandro", "Chiara", "Matteo", "Sofia", "Lorenzo",
    "Martina", "Giovanni", "Elena", "Davide", "Alessia", "Hugo", "Chloé", "Louis", "Camille", "Jules", "Manon",
    "Arthur", "Léa", "Gabriel", "Inès", "Raphaël", "Zoé", "Théo", "Juliette", "Nathan", "Margaux", "Lukas",
    "Leonie", "Finn", "Hannah", "Jonas", "Lena", "Felix", "Mila", "Maximilian", "Emilia", "Paul", "Klara",
    "Elias", "Ida", "Moritz", "Greta", "Santiago", "Valentina", "Diego", "Camila", "Javier", "Lucía",
    "Alejandro", "Martina-Isabel", "Pablo", "Ximena", "Carlos", "Daniela", "Andrés", "Paula", "Miguel",
    "Carmen", "João", "Beatriz", "Tiago", "Mariana", "Rafael", "Inês-Maria", "Gonçalo", "Leonor", "Duarte",
    "Matilde", "Aarav", "Ananya", "Vihaan", "Diya", "Arjun", "Priya", "Rohan", "Saanvi", "Ishaan", "Kavya",
    "Aditya", "Meera", "Rahul", "Aisha", "Vikram", "Lakshmi", "Hiroshi", "Yuki", "Haruto", "Sakura", "Kenji",
    "Aiko", "Takumi", "Hana", "Ren", "Emi", "Sora", "Yuna", "Daichi", "Mei", "Riku", "Akari", "Wei", "Li",
    "Jun", "Mei-Ling", "Chen", "Xiu", "Hao", "Ying", "Ming", "Lan", "Jian", "Hua", "Min-Jun", "Seo-Yeon",
    "Ji-Hoon", "Ha-Eun", "Do-Yun", "Ji-Woo", "Seo-Jun", "Su-Bin", "Mohammed", "Fatima", "Omar", "Layla",
    "Yusuf", "Amira", "Ali", "Zainab", "Hassan", "Mariam", "Ibrahim", "Noor", "Karim", "Salma", "Tariq",
    "Yasmin", "Kwame", "Amara", "Kofi", "Ama", "Chinedu", "Ngozi", "Tunde", "Folake", "Sipho", "Thandiwe",
    "Jabari", "Zuri", "Emeka", "Adaeze", "Ivan", "Olga", "Dmitri", "Natasha", "Sergei", "Anastasia", "Nikolai",
    "Tatiana", "Alexei", "Irina", "Mikhail", "Svetlana", "Jakub", "Zuzana", "Tomasz", "Agnieszka", "Piotr",
    "Katarzyna", "Marek", "Ewa", "Ondřej", "Tereza", "Lars", "Ingrid", "Erik", "Astrid", "Nils", "Freya",
    "Sven", "Sigrid", "Magnus", "Elin", "Bjorn", "Solveig", "Mehmet", "Elif", "Emre", "Zeynep", "Burak",
    "Ayşe", "Can", "Defne", "Aleksander", "Maja", "Filip", "Nina", "Nikola", "Milica", "Luka", "Ana", "Kai",
    "Leilani", "Koa", "Malia", "Tane", "Aroha", "Nikau", "Anahera", "Connor", "Siobhan", "Sean", "Aoife",
    "Ciaran", "Niamh", "Declan", "Roisin", "Smith", "Johnson", "Garcia", "Martinez", "Müller", "Schmidt",
    "Rossi", "Bianchi", "Dubois", "Lefèvre", "Novak", "Kowalski", "Ivanova", "Petrov", "Tanaka", "Suzuki",
    "Kim", "Park", "Nguyen", "Tran", "Singh", "Patel", "Okafor", "Mensah", "Hansen", "Nielsen", "Jensen",
    "Larsen", "Andersson", "Johansson", "Silva", "Santos", "Fernández", "López", "Cohen", "Levi-Cohen",
    "O'Brien", "Ramírez-Ortiz", "Smith-Jones", "Ben-David",
    };
    return pool;
}

// With a content directory of "/opt/game" this gives "/opt/game/config/const.json"; with none set
// and the fallback macro it gives "data/config/const.json".
std::string Const::DefaultPath() {
    const std::string& content = engine::Application::contentDir();
    return (content.empty() ? std::string(HD_SOURCE_DATA_DIR) : content) + "/config/const.json";
}

// The last step of every load. The asset is filled while it is still private to this function, so
// Instance cannot find a half-read one.
Const* Const::LoadJson(const nlohmann::json& doc, const std::string& source, std::string* error, engine::World* world) {
    engine::World* target = world != nullptr ? world : engine::World::Current();
    // Logs the message, copies it out if the caller asked for it, and returns nullptr so that each
    // failure can be a single return statement. On success *error is left untouched.
    auto fail = [&](const std::string& message) -> Const* {
        engine::Log::Error(message);
        if (error != nullptr) *error = message;
        return nullptr;
    };
    if (target == nullptr) return fail(source + ": no world to load the configuration into");
    auto asset = std::make_unique<Const>();
    Reader reader(source, *target);
    try {
        ReadDocument(reader, doc, *asset);
    } catch (const ConfigError& e) {
        // The message already names the source and the field, so it is passed on as it is.
        return fail(e.what());
    } catch (const nlohmann::json::exception& e) {
        // Errors raised by the JSON library know nothing of the source, so it is put in front
        // here.
        return fail(source + ": " + e.what());
    }
    // Must come after the whole document has been read, since nothing here takes materials back
    // out of the world.
    reader.Commit();
    // The world takes ownership and the caller gets a plain pointer. Loading another asset does
    // not switch Instance over while the one it has cached is still alive.
    return target->AddAsset(std::move(asset));
}

// Handles only the opening and reading of the file; the path goes along to serve as the source
// name in later errors.
Const* Const::Load(const std::string& path, std::string* error, engine::World* world) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        const std::string message = path + ": cannot open the configuration file";
        engine::Log::Error(message);
        if (error != nullptr) *error = message;
        return nullptr;
    }
    std::stringstream text;
    // An empty file simply yields empty text, which LoadText then reports as a syntax error.
    text << in.rdbuf();
    return LoadText(text.str(), path, error, world);
}

Const* Const::LoadText(const std::string& text, const std::string& path, std::string* error, engine::World* world) {
    // The false argument turns exceptions off, so bad syntax comes back as a discarded value,
    // which the next line tests for.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        // Parse again with exceptions to learn where the syntax broke.
        std::string why = "not valid JSON";
        try {
            const nlohmann::json strict = nlohmann::json::parse(text);
            why = "not valid JSON (" + std::to_string(strict.size()) + ")";
        } catch (const nlohmann::json::exception& e) {
            // Syntax errors and numbers too large for any type (1e400) alike.
            why = e.what();
        }
        const std::string message = path + ": " + why;
        engine::Log::Error(message);
        if (error != nullptr) *error = message;
        return nullptr;
    }
    // From here on the text is valid JSON, and what can still fail is its content.
    return LoadJson(doc, path, error, world);
}

} // namespace game
