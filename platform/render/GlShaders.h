// The renderer's shader programs. The sources are GLSL ES 3.00 without a version line; the
// line that suits the context ("#version 330 core" on desktop, "#version 300 es" on ES and
// WebGL 2) is put in front when they are built.
#pragma once

#include <string>

namespace tt {

struct ShaderSources {
    const char* name;
    const char* vertex;
    const char* fragment;
};

extern const ShaderSources litShader;      ///< unit meshes: Lambert, ambient, a little rim and specular highlight, fog
extern const ShaderSources waterShader;    ///< moving translucent surface
extern const ShaderSources overlayShader;  ///< flat, text and disc modes for blended geometry
extern const ShaderSources uiShader;       ///< the flat interface: rounded and soft shapes, sprites, text, clipped
extern const ShaderSources skyShader;      ///< full-screen vertical gradient
extern const ShaderSources shadowShader;   ///< depth only, from the sun, instanced like the lit meshes
extern const ShaderSources fxaaShader;     ///< the scene texture to the screen with its edges smoothed

/// The version line for the GL context that is current.
const char* ShaderVersionLine();

/// Compiles and links a program in the current context; 0 with a one-line `error` (the
/// shader's name and the driver's log) when it fails.
unsigned int BuildProgram(const ShaderSources& sources, std::string* error);

}  // namespace tt
