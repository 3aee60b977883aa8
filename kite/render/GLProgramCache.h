#pragma once

#include <string>
#include <unordered_map>

#include "kite/core/Ref.h"

namespace kite {

class GLProgram;

// The process-wide set of built-in programs by key (GLProgram::SHADER_NAME_... and SHADER_3D_...).
// All 21 are compiled on first use, with the GL context current, and live until destroyInstance.
class GLProgramCache : public Ref {
public:
    static constexpr int kBuiltinProgramCount = 21;

    // The cache, created with every built-in program on first use; null when it cannot be allocated.
    static GLProgramCache* getInstance();
    // Releases the cache and its programs; the next getInstance compiles them again.
    static void destroyInstance();

    ~GLProgramCache() override;

    // The program under the key, or null.
    GLProgram* getGLProgram(const std::string& key) const;

    // Builds programs 0 to 20 and stores each under its key; a program that fails to build is logged
    // and not stored.
    void loadDefaultGLPrograms();
    // Gives the program the sources of a built-in type, links and prepares it. False for a type
    // outside 0..20 or when a step fails.
    bool loadDefaultGLProgram(GLProgram* program, int type);

    // "#define MAX_..._LIGHT_NUM n" lines for the light counts of Configuration.
    std::string lightCountDefines() const;

private:
    GLProgramCache() = default;

    // Owns one reference to each program.
    std::unordered_map<std::string, GLProgram*> _programs;
};

}  // namespace kite
