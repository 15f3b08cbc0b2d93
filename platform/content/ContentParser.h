// Reads a template or scene file into its checked form: the object tree, the components with
// their fields, references resolved to objects of the file and to loaded templates. Internal
// to the loader.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentFile.h"
#include "platform/content/FieldReader.h"

namespace tt {

class ComponentRegistry;

/// Objects may nest this deep in one file.
constexpr int maxObjectDepth = 64;
/// The scale of an object on each axis (either sign) lies within these.
constexpr double minObjectScale = 1.0e-3;
constexpr double maxObjectScale = 1.0e4;
/// JSON may nest this deep in a content file: two levels per object (the object and its
/// children), with room for the components and their fields in the deepest one.
constexpr int maxContentJsonDepth = 2 * maxObjectDepth + 16;

/// What a file is: its name ("templates/ball", or the scene's "MainLevel"), the file as faults
/// name it, and whether it is a scene.
struct ContentFileIdentity {
    std::string name;
    std::string file;
    bool isScene = false;
};

/// The checked form of the file's `text`, or null when it has faults (every one is added to
/// `faults`, with those of templates it names).
std::shared_ptr<const ContentFile> ReadContentFile(std::string_view text, const ContentFileIdentity& identity,
                                                   const ComponentRegistry& registry, TemplateResolver& templates,
                                                   std::vector<ContentFault>& faults);

}  // namespace tt
