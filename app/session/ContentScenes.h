// Scenes built from the content folder, each with a fresh physics world.
#pragma once

#include "platform/core/Engine.h"

namespace tt {

class ContentLibrary;

/// The engine's scene builder over `content`, which must outlive the engine.
Engine::SceneBuilder MakeSceneBuilder(ContentLibrary& content);

}  // namespace tt
