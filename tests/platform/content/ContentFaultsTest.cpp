// Malformed content: each case names the exact file and JSON path of the fault it must give,
// and a piece of the message; the fault must come both from loading and from ValidateAll.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ContentFixture.h"
#include "platform/content/ContentParser.h"

namespace tt::testing {
namespace {

// Selects the library call that a case goes through: Template() or BuildScene(). A Scene case also
// gets a second build and a build after reading ahead on another thread, since both of those
// checks compare scene builds.
enum class Load { Template, Scene };

// One malformed input and the fault it must give. The rows below fill this by position with
// braces, so a new field belongs at the end with a default, as isInValidateAll has; reordering the
// strings would still compile and quietly swap their meaning.
struct FaultCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold
    // nothing but letters, digits and underscores, as GoogleTest demands of parameter names.
    std::string title;
    // Pairs of a path inside the content folder and the text to write there. Empty when the fault
    // is that the file to load does not exist.
    std::vector<std::pair<std::string, std::string>> files;
    Load load;
    std::string name;  ///< the template or scene to load
    // The file the fault must blame, with the "content/" prefix that faults carry. It may differ
    // from the file being loaded: TemplateCycle loads templates/a, but the fault belongs to
    // templates/b.json, where the cycle closes.
    std::string file;
    // A JSON pointer compared exactly. Empty means the document's root, which is also where text
    // that does not parse, a missing "name" and a missing file are reported.
    std::string jsonPath;
    // Matched as a substring, so a case can pin the telling part of a message and leave the rest
    // free to change.
    std::string fragment;
    bool isInValidateAll = true;  ///< false when the fault is about a file that is not there
};

/// A template file content/templates/<t>.json with one object and these components.
std::string Object(const std::string& components, const std::string& more = "") {
    // The text in more is spliced in ahead of "components", so it must bring its own trailing
    // comma, as twins does. Several components go into one string separated by commas; their order
    // there gives the index in paths such as /components/1/type.
    return R"({"name": "T", )" + more + R"("components": [)" + components + "]}";
}

// The fields follow a comma, so there must be at least one and no comma after the last; an empty
// string would leave a trailing comma, which is bad JSON and would give a different fault from the
// one wanted.
std::string EverythingWith(const std::string& fields) { return R"({"type": "Everything", )" + fields + "}"; }

// The path here must stay in step with the name "templates/t" that TemplateCase loads and with
// tFile, which the fault is compared to.
std::pair<std::string, std::string> TemplateFile(const std::string& text) { return {"templates/t.json", text}; }

// Names the scene "Main" to match its file, because a mismatch is a fault of its own (see
// SceneNameMismatch) and would get in the way of the one under test. The objects are
// comma-separated JSON, the first being /objects/0.
std::pair<std::string, std::string> SceneFile(const std::string& objects) {
    return {"scenes/Main.json", R"({"scene": "Main", "objects": [)" + objects + "]}"};
}

// Faults give paths from "content/", while Write takes them relative to the content folder, hence
// the two spellings of one file. These strings are defined above the suite's instantiation at the
// end, so they are ready when Cases() uses them.
const std::string tFile = "content/templates/t.json";
const std::string sceneFile = "content/scenes/Main.json";

// Makes a case from one template file given as raw text. A template's root is its top object, so
// jsonPath starts there: a bad name is "/name", with no "/objects/0" as in a scene.
FaultCase TemplateCase(std::string title, const std::string& text, std::string jsonPath, std::string fragment) {
    // The list stops before isInValidateAll, which keeps its default of true; the file exists, so
    // ValidateAll has to find the fault as well.
    return {std::move(title),    {TemplateFile(text)}, Load::Template, "templates/t", tFile,
            std::move(jsonPath), std::move(fragment)};
}

// Puts the fields in a single Everything component, so every path given here starts with
// "/components/0/". For example, IntAsString passes "count": "7" and the fault is at
// /components/0/count. Use more to add children when an object path needs something to resolve
// against, as PathAmbiguous does with twins.
FaultCase FieldCase(std::string title, const std::string& fields, std::string jsonPath, std::string fragment,
                    const std::string& more = "") {
    return TemplateCase(std::move(title), Object(EverythingWith(fields), more), std::move(jsonPath), std::move(fragment));
}

// Makes a case that builds a scene rather than loading a template. It suits faults found while
// building, such as a component's own check or a reference to an object without the needed
// component, and paths that start at the scene's top objects.
FaultCase SceneCase(std::string title, const std::string& objects, std::string jsonPath, std::string fragment) {
    return {std::move(title), {SceneFile(objects)}, Load::Scene,        "Main",
            sceneFile,        std::move(jsonPath),  std::move(fragment)};
}

// Wraps a leaf in the given number of objects, so the result is levels + 1 objects deep.
// DeeplyNested(1) gives {"name": "n", "children": [{"name": "leaf"}]}. Each wrapper has one child,
// which keeps every path a plain run of "/children/0".
std::string DeeplyNested(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) {
        text += R"({"name": "n", "children": [)";
    }
    text += R"({"name": "leaf"})";
    // Closes one array and one object for each wrapper opened above. The counts must agree, or the
    // text would fail as bad JSON before any check of object depth.
    for (int i = 0; i < levels; ++i) {
        text += "]}";
    }
    return text;
}

/// Arrays nested far deeper than any content, under "/x" of a template's top object.
std::string DeepArrays(int levels) {
    // With 2 levels this gives {"name": "T", "x": [[]]}. The brackets balance, so the nesting is
    // the one thing wrong with the text. The JsonNestedTooDeep case asks for 1,000,000 levels,
    // about 2 MB of text, so a parser that recursed without a limit would risk running out of
    // stack.
    return R"({"name": "T", "x": )" + std::string(static_cast<std::size_t>(levels), '[') +
           std::string(static_cast<std::size_t>(levels), ']') + "}";
}

/// Where the first array past the JSON nesting limit starts in DeepArrays.
std::string DeepArraysFaultPath() {
    // The top object is depth 1, so the array at "/x" is already depth 2, which is why the loop
    // below starts counting there.
    std::string path = "/x";
    // Steps down to the deepest array still allowed. Were the limit 4, the loop would run for
    // depths 2 and 3 and leave "/x/0/0", the array at depth 4.
    for (int depth = 2; depth < maxContentJsonDepth; ++depth) {
        path += "/0";
    }
    // One more step gives the first array over the limit: "/x/0/0/0" at depth 5 in the same
    // example.
    return path + "/0";
}

// Gives the path of the fault for DeeplyNested text that goes past maxObjectDepth. The fault is
// expected on the "children" key of the deepest object allowed, not on the first object beyond it.
std::string DeepFaultPath() {
    std::string path;
    // The top object is depth 1 with an empty path, so maxObjectDepth - 1 steps reach the deepest
    // allowed object. Were the limit 3, two steps and the final key would give
    // /children/0/children/0/children.
    for (int depth = 1; depth < maxObjectDepth; ++depth) {
        path += "/children/0";
    }
    return path + "/children";
}

// Two siblings share a name but only the first has a Leaf. "Twin/Leaf" must still be refused as
// ambiguous: the lookup may not choose the sibling that happens to make the rest of the path work.
// The trailing comma is for Object's more.
const std::string twins = R"("children": [{"name": "Twin", "children": [{"name": "Leaf"}]}, {"name": "Twin"}], )";
// One object without a Marker and one with it, so a list can hold a good reference before the bad
// one and prove the index in the fault. They take /objects/0 and /objects/1, so the object a case
// adds after the trailing comma is /objects/2.
const std::string plainAndMarked = R"({"name": "Plain"}, {"name": "Marked", "components": [{"type": "Marker"}]}, )";

std::vector<FaultCase> Cases() {
    // Numbers are picked to fail at a given stage. 1e400 overflows a double, so parsing fails and
    // the path is empty; 1e39 fits a double but not a float, whose largest value is about 3.4e38,
    // so the fault is at the field. -2147483649 is one below the smallest 32-bit int. Keys in
    // paths are escaped as JSON pointers: "a/b~" becomes /a~1b~0, while the message quotes it
    // unescaped.
    return {
        // The file itself
        TemplateCase("BadJson", "{\"name\": \"A\",\n \"tag\": }", "", "bad JSON: parse error at line 2, column"),
        TemplateCase("TruncatedJson", R"({"name": "A", "children": [)", "", "bad JSON"),
        TemplateCase("RootNotObject", "[1]", "", "must be an object, not an array of 1"),
        TemplateCase("NumberTooLarge", R"({"name": "T", "position": [1e400, 0, 0]})", "", "number overflow"),
        TemplateCase("KeyGivenTwice", R"({"name": "A", "children": [{"name": "B", "tag": "x", "tag": "y"}]})",
                     "/children/0/tag", "given twice"),
        // Objects
        TemplateCase("MissingName", R"({"tag": "x"})", "", "missing \"name\""),
        TemplateCase("UnknownObjectKey", R"({"name": "T", "colour": 1})", "/colour", "unknown key \"colour\""),
        TemplateCase("UnknownKeyEscaped", R"({"name": "T", "a/b~": 1})", "/a~1b~0", "unknown key \"a/b~\""),
        // The tool's notes are an object, and only on a template's top object.
        TemplateCase("GeneratorNotObject", R"({"name": "T", "generator": "levelgen"})", "/generator",
                     "must be an object (the settings that made the file), not a string"),
        TemplateCase("GeneratorOnAChild", R"({"name": "T", "children": [{"name": "C", "generator": {}}]})",
                     "/children/0/generator", "unknown key \"generator\""),
        TemplateCase("NameNotString", R"({"name": 5})", "/name", "must be a string, not 5"),
        TemplateCase("ShortPosition", R"({"name": "T", "position": [1, 2]})", "/position",
                     "must be [x, y, z] (3 numbers), not an array of 2"),
        TemplateCase("ScaleZero", R"({"name": "T", "scale": [1, 0, 1]})", "/scale/1",
                     "a scale must be between 0.001 and 10000.0 (either sign), not 0.0"),
        TemplateCase("ScaleDenormal", R"({"name": "T", "scale": [1e-40, 1, 1]})", "/scale/0", "a scale must be"),
        TemplateCase("ScaleHuge", R"({"name": "T", "scale": [1, 1, -2e4]})", "/scale/2", "not -20000.0"),
        TemplateCase("RotationElement", R"({"name": "T", "rotation": [0, "x", 0]})", "/rotation/1",
                     "must be a number, not a string"),
        TemplateCase("ActiveNotBool", R"({"name": "T", "active": 1})", "/active", "must be true or false, not 1"),
        TemplateCase("ChildrenNotArray", R"({"name": "T", "children": {}})", "/children",
                     "must be an array of objects, not an object"),
        TemplateCase("ChildNotObject", R"({"name": "T", "children": [{"name": "A"}, 3]})", "/children/1",
                     "must be an object, not 3"),
        TemplateCase("NestedTooDeep", DeeplyNested(maxObjectDepth + 5), DeepFaultPath(), "nest deeper than"),
        // Refused while parsing: a million levels cost no more than the limit's
        TemplateCase("JsonNestedTooDeep", DeepArrays(1'000'000), DeepArraysFaultPath(),
                     "arrays and objects nest deeper than"),
        // Components
        TemplateCase("ComponentsNotArray", R"({"name": "T", "components": "Everything"})", "/components",
                     "must be an array of components"),
        TemplateCase("ComponentNotObject", Object("5"), "/components/0", "must be an object (a component), not 5"),
        TemplateCase("MissingType", Object(R"({"count": 1})"), "/components/0", "missing \"type\""),
        TemplateCase("TypeNotString", Object(R"({"type": 3})"), "/components/0/type", "must be a string, not 3"),
        TemplateCase("UnknownComponent", Object(R"({"type": "Marker"}, {"type": "Nope"})"), "/components/1/type",
                     "unknown component type \"Nope\""),
        FieldCase("UnknownField", R"("bogus": 1)", "/components/0/bogus", "unknown field \"bogus\" of Everything"),
        // Field kinds
        FieldCase("IntAsString", R"("count": "7")", "/components/0/count", "must be an integer, not a string"),
        FieldCase("IntFractional", R"("count": 1.5)", "/components/0/count", "must be an integer, not 1.5"),
        FieldCase("IntTooLarge", R"("count": 3000000000)", "/components/0/count", "3000000000 is out of the int range"),
        FieldCase("IntTooSmall", R"("count": -2147483649)", "/components/0/count", "out of the int range"),
        FieldCase("IntHugeFloat", R"("count": 1e20)", "/components/0/count", "out of the int range"),
        FieldCase("EnumAsString", R"("mode": "Swim")", "/components/0/mode", "must be an integer"),
        FieldCase("FloatAsBool", R"("speed": true)", "/components/0/speed", "must be a number, not true"),
        FieldCase("FloatOutOfRange", R"("speed": 1e39)", "/components/0/speed", "out of the float range"),
        FieldCase("StringAsNumber", R"("label": 3)", "/components/0/label", "must be a string, not 3"),
        FieldCase("BoolAsNull", R"("isOn": null)", "/components/0/isOn", "must be true or false, not null"),
        FieldCase("Vec3AsObject", R"("offset": {"x": 1})", "/components/0/offset", "must be [x, y, z]"),
        FieldCase("Vec2TooLong", R"("anchor": [0, 1, 0])", "/components/0/anchor", "must be [x, y] (2 numbers)"),
        FieldCase("Vec2Element", R"("anchor": [0, "top"])", "/components/0/anchor/1", "must be a number"),
        // Files
        FieldCase("MissingFile", R"("picture": "images/none.png")", "/components/0/picture",
                  "no file \"images/none.png\" in content"),
        FieldCase("MissingAbsoluteFile", R"("picture": "/no/such/dir/x.png")", "/components/0/picture",
                  "no file \"/no/such/dir/x.png\""),
        FieldCase("FileOutside", R"("picture": "../secret.png")", "/components/0/picture",
                  "is not a file name (it must be a path inside the content folder"),
        FieldCase("FileNotString", R"("picture": 3)", "/components/0/picture", "must be a file name (a string) or null"),
        FieldCase("FileListElement", R"("pictures": [null, "images/none.png"])", "/components/0/pictures/1", "no file"),
        FieldCase("ColorChannelTooHigh", R"("tint": [1, 0.5, 1.5])", "/components/0/tint/2", "must be in 0..1, not 1.5"),
        FieldCase("ColorTooShort", R"("tint": [1])", "/components/0/tint", "must be [r, g, b, a] or [r, g, b]"),
        FieldCase("ListElement", R"("numbers": [1, "x"])", "/components/0/numbers/1", "must be an integer"),
        FieldCase("ListNotArray", R"("weights": 1)", "/components/0/weights", "must be an array, not 1"),
        FieldCase("StringListElement", R"("words": ["a", null])", "/components/0/words/1", "must be a string"),
        FieldCase("Vec3ListElement", R"("points": [[0, 0, 0], [1]])", "/components/0/points/1", "must be [x, y, z]"),
        FieldCase("ColorListElement", R"("colors": [[0, 0, 0], [0, -1, 0]])", "/components/0/colors/1/1", "must be in 0..1"),
        // Object paths
        FieldCase("PathNamesNothing", R"("target": "Nope")", "/components/0/target",
                  "\"Nope\" names no object (no \"Nope\" under the top object)"),
        FieldCase("DeepPathNamesNothing", R"("target": "Kid/Nope")", "/components/0/target", "no \"Nope\" under \"Kid\"",
                  R"("children": [{"name": "Kid"}], )"),
        FieldCase("PathAmbiguous", R"("target": "Twin")", "/components/0/target", "\"Twin\" is ambiguous", twins),
        FieldCase("PathAmbiguousOnTheWay", R"("target": "Twin/Leaf")", "/components/0/target", "2 objects named \"Twin\"",
                  twins),
        FieldCase("PathNotString", R"("target": 5)", "/components/0/target",
                  "must be an object path (a string) or null, not 5"),
        FieldCase("PathListElement", R"("targets": ["", "Nope"])", "/components/0/targets/1", "names no object"),
        FieldCase("ComponentPathNamesNothing", R"("marker": "Nope")", "/components/0/marker", "names no object"),
        FieldCase("ComponentListPath", R"("markers": [null, "Nope"])", "/components/0/markers/1", "names no object"),
        // Templates
        FieldCase("MissingTemplate", R"("spawn": "templates/missing")", "/components/0/spawn",
                  "no template \"templates/missing\" (content/templates/missing.json does not exist)"),
        FieldCase("TemplateNameOutside", R"("spawn": "../secret")", "/components/0/spawn", "is not a template name"),
        FieldCase("TemplateNameWithExtension", R"("spawn": "templates/t.json")", "/components/0/spawn", "without \".json\""),
        FieldCase("TemplateNamesScene", R"("spawn": "scenes/Main")", "/components/0/spawn", "names a scene, not a template"),
        FieldCase("TemplateNotString", R"("spawn": ["templates/a"])", "/components/0/spawn",
                  "must be a template name (a string) or null"),
        FieldCase("TemplateListElement", R"("spawns": [null, "templates/missing"])", "/components/0/spawns/1",
                  "no template"),
        {"TemplateCycle",
         {{"templates/a.json", Object(EverythingWith(R"("spawn": "templates/b")"))},
          {"templates/b.json", Object(EverythingWith(R"("spawns": ["templates/a"])"))}},
         Load::Template,
         "templates/a",
         "content/templates/b.json",
         "/components/0/spawns/0",
         "template cycle: templates/a -> templates/b -> templates/a"},
        {"TemplateNamesItself",
         {{"templates/a.json", Object(EverythingWith(R"("spawn": "templates/a")"))}},
         Load::Template,
         "templates/a",
         "content/templates/a.json",
         "/components/0/spawn",
         "template cycle: templates/a -> templates/a"},
        {"TemplateWithFaultsNamed",
         {{"templates/a.json", Object(EverythingWith(R"("spawn": "templates/b")"))},
          {"templates/b.json", Object(R"({"type": "Nope"})")}},
         Load::Template,
         "templates/a",
         "content/templates/a.json",
         "/components/0/spawn",
         "template \"templates/b\" has faults"},
        {"FaultOfNamedTemplateReported",
         {{"templates/a.json", Object(EverythingWith(R"("spawn": "templates/b")"))},
          {"templates/b.json", Object(R"({"type": "Nope"})")}},
         Load::Template,
         "templates/a",
         "content/templates/b.json",
         "/components/0/type",
         "unknown component type"},
        {"MissingTemplateLoaded",
         {},
         Load::Template,
         "templates/none",
         "content/templates/none.json",
         "",
         "no such file",
         false},
        // Records
        FieldCase("RecordsNotArray", R"("slots": {})", "/components/0/slots", "must be an array of objects"),
        FieldCase("RecordNotObject", R"("slots": [{}, 1])", "/components/0/slots/1", "must be an object (a record)"),
        FieldCase("RecordUnknownField", R"("slots": [{"bogus": 1}])", "/components/0/slots/0/bogus",
                  "unknown field \"bogus\" of Everything.slots[]"),
        FieldCase("RecordFieldKind", R"("slots": [{"capacity": "x"}])", "/components/0/slots/0/capacity",
                  "must be an integer"),
        FieldCase("RecordPathNamesNothing", R"("slots": [{"box": "Nope"}])", "/components/0/slots/0/box", "names no object"),
        FieldCase("RecordPathListElement", R"("slots": [{"extras": ["", 4]}])", "/components/0/slots/0/extras/1",
                  "must be an object path"),
        // Faults found by building
        SceneCase("ComponentsOwnCheck",
                  R"({"name": "A", "components": [{"type": "Everything", "slots": [{"capacity": 2}, {"capacity": 0}]}]})",
                  "/objects/0/components/0/slots/1/capacity", "must be at least 1"),
        SceneCase("ChildComponentsOwnCheck",
                  R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Marker", "id": -1}]}]})",
                  "/objects/0/children/0/components/0/id", "must not be negative"),
        SceneCase("ComponentRefWithoutType",
                  plainAndMarked + R"({"name": "A", "components": [{"type": "Everything", "marker": "Plain"}]})",
                  "/objects/2/components/0/marker", "\"Plain\" has no Marker"),
        SceneCase(
            "ComponentRefInRecordWithoutType",
            plainAndMarked +
                R"({"name": "A", "components": [{"type": "Everything", "slots": [{"marker": "Marked"}, {"marker": "Plain"}]}]})",
            "/objects/2/components/0/slots/1/marker", "has no Marker"),
        SceneCase(
            "ComponentRefListWithoutType",
            plainAndMarked + R"({"name": "A", "components": [{"type": "Everything", "markers": ["Marked", "Plain"]}]})",
            "/objects/2/components/0/markers/1", "has no Marker"),
        {"NamedTemplatesOwnCheck",
         {SceneFile(R"({"name": "A", "components": [{"type": "Everything", "spawn": "templates/bad"}]})"),
          {"templates/bad.json", R"({"name": "Bad", "components": [{"type": "Marker", "id": -3}]})"}},
         Load::Scene,
         "Main",
         "content/templates/bad.json",
         "/components/0/id",
         "must not be negative"},
        {"TemplatesNamedThroughTemplatesChecked",
         {SceneFile(R"({"name": "A", "components": [{"type": "Everything", "spawn": "templates/a"}]})"),
          {"templates/a.json", Object(EverythingWith(R"("spawns": ["templates/bad"])"))},
          {"templates/bad.json",
           R"({"name": "Bad", "children": [{"name": "P"}], "components": [{"type": "Everything", "marker": "P"}]})"}},
         Load::Scene,
         "Main",
         "content/templates/bad.json",
         "/components/0/marker",
         "\"P\" has no Marker"},
        // Scene files
        {"SceneNameMismatch",
         {{"scenes/Main.json", R"({"scene": "Other", "objects": []})"}},
         Load::Scene,
         "Main",
         sceneFile,
         "/scene",
         "the scene is named \"Other\" but its file is named \"Main\""},
        {"SceneNameMissing",
         {{"scenes/Main.json", R"({"objects": []})"}},
         Load::Scene,
         "Main",
         sceneFile,
         "",
         "missing \"scene\""},
        {"SceneUnknownKey",
         {{"scenes/Main.json", R"({"scene": "Main", "object": []})"}},
         Load::Scene,
         "Main",
         sceneFile,
         "/object",
         "unknown key \"object\""},
        {"SceneObjectsNotArray",
         {{"scenes/Main.json", R"({"scene": "Main", "objects": {}})"}},
         Load::Scene,
         "Main",
         sceneFile,
         "/objects",
         "must be an array of objects"},
        {"SceneNotObject",
         {{"scenes/Main.json", R"("Main")"}},
         Load::Scene,
         "Main",
         sceneFile,
         "",
         "a scene file must be an object"},
        SceneCase("ScenePathNamesNoTopObject",
                  R"({"name": "A", "components": [{"type": "Everything", "target": "Nobody/B"}]})",
                  "/objects/0/components/0/target", "no \"Nobody\" at the top of the scene"),
        SceneCase("SceneEmptyPath", R"({"name": "A", "components": [{"type": "Everything", "target": ""}]})",
                  "/objects/0/components/0/target", "names no object"),
        SceneCase("SceneObjectFault", R"({"name": "A"}, {"name": "B", "scale": "big"})", "/objects/1/scale",
                  "must be [x, y, z]"),
        {"MissingScene", {}, Load::Scene, "Nope", "content/scenes/Nope.json", "", "no such file", false},
        {"SceneNameOutside",
         {},
         Load::Scene,
         "../templates/t",
         "content/scenes/../templates/t.json",
         "",
         "is not a scene name",
         false},
    };
}

// Joins the content fixture to a FaultCase parameter, so each row of Cases() runs as a separate
// test with its own fixture object.
class ContentFaultTest : public ContentFixture, public ::testing::WithParamInterface<FaultCase> {
protected:
    // Tells whether some fault in the list is the expected one. Other faults beside it are
    // allowed, since one mistake can be reported in several places, as when a template names a
    // broken one.
    static bool Has(const std::vector<ContentFault>& faults, const FaultCase& expected) {
        for (const ContentFault& fault : faults) {
            // All three parts must match within the same fault; a right path in one and a right
            // message in another do not count.
            if (fault.file == expected.file && fault.jsonPath == expected.jsonPath &&
                fault.message.find(expected.fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

// Runs one case through each route that can meet the fault: a direct load, for scenes a repeated
// build and a build after reading ahead, and last ValidateAll. The first result is the reference
// that the scene routes are compared with.
TEST_P(ContentFaultTest, NamesFilePathAndFault) {
    const FaultCase& expected = GetParam();
    // The files must be on disk before the first load below, or the case would report a missing
    // file instead of its own fault.
    for (const auto& [relative, text] : expected.files) {
        Write(relative, text);
    }
    std::vector<ContentFault> faults = FaultsOf([&] {
        if (expected.load == Load::Template) {
            Library().Template(expected.name);
        } else {
            Library().BuildScene(engine, expected.name);
        }
    });
    // Stops the test here if the content loaded, as the later comparisons would mean little: two
    // empty fault lists would count as equal.
    ASSERT_FALSE(faults.empty()) << "loads without a fault";
    EXPECT_TRUE(Has(faults, expected)) << "wanted " << expected.file << ": " << expected.jsonPath << ": ..."
                                       << expected.fragment << "...\ngot:\n"
                                       << Joined(faults);

    // The comparisons below use the joined text, so they are stricter than Has: the same faults,
    // in the same order, with the same wording.
    if (expected.load == Load::Scene) {
        // A library kept for the next session builds from what it read, with the same faults.
        EXPECT_EQ(Joined(FaultsOf([&] { Library().BuildScene(engine, expected.name); })), Joined(faults));
        // Start-up may read the scene's files on another thread; the build then reports the same.
        ContentLibrary readAhead(contentDir, registry);
        // An exception that escapes a thread's function ends the whole process, so ReadScene must
        // keep what it finds wrong with a malformed scene to itself and leave the reporting to
        // BuildScene.
        std::thread reader([&] { readAhead.ReadScene(expected.name); });
        // Joining before the build means the two threads do not use the library at the same time;
        // what is tested is handing over the results, not concurrent use.
        reader.join();
        const std::vector<ContentFault> afterReading = FaultsOf([&] { readAhead.BuildScene(engine, expected.name); });
        EXPECT_EQ(Joined(afterReading), Joined(faults));
    }

    // Skipped for cases such as MissingScene, which write no file: the fault comes from asking for
    // a name, and ValidateAll is not given one.
    if (expected.isInValidateAll) {
        // A new library has none of the results of the loads above, so ValidateAll must find the
        // fault by its own reading.
        ContentLibrary fresh(contentDir, registry);
        const std::vector<ContentFault> all = fresh.ValidateAll(engine);
        EXPECT_TRUE(Has(all, expected)) << "ValidateAll gave:\n" << Joined(all);
    }
}

// Names each test after its case's title instead of a number, giving
// Malformed/ContentFaultTest.NamesFilePathAndFault/BadJson, so one case can be picked with a
// filter and keeps its name when rows are added above it.
INSTANTIATE_TEST_SUITE_P(Malformed, ContentFaultTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.title; });

// Checks that loading goes on past the first bad field and that the exception's text carries the
// faults in the form "file: path: message".
TEST_F(ContentFixture, ErrorListsEveryFaultOfTheFileOneALine) {
    // Three separate mistakes in one component: two values of the wrong kind and a field that does
    // not exist.
    Write("templates/t.json", Object(EverythingWith(R"("count": "x", "speed": "y", "bogus": 1)")));
    // Declared outside the try block because the text is checked after the handler ends, when the
    // exception that owns the original may be gone.
    std::string what;
    try {
        Library().Template("templates/t");
        // Reached only if nothing was thrown. FAIL returns from the test, so the checks below do
        // not run on an empty string.
        FAIL() << "loaded";
    } catch (const ContentError& error) {
        // Exactly one fault for each bad field. This count is also what covers "speed", whose
        // message is not looked for below.
        EXPECT_EQ(error.Faults().size(), 3u);
        what = error.what();
    }
    // The newline is part of the text searched for, which proves that the message ends its line
    // and the next fault does not run on from it.
    EXPECT_NE(what.find("content/templates/t.json: /components/0/count: must be an integer, not a string\n"),
              std::string::npos)
        << what;
    // No newline is asked for here, so the check holds whether or not this fault is the last line.
    EXPECT_NE(what.find("content/templates/t.json: /components/0/bogus: unknown field"), std::string::npos) << what;
}

}  // namespace
}  // namespace tt::testing
