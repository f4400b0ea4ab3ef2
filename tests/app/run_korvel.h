// Runs the korvel executable with arguments and a private data folder, and reads its dump.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/engine/settings/temp_folder.h"

namespace korvel::testing {

// A fresh folder per test, removed afterwards.
using test_support::TempFolder;

struct KorvelRun {
    int exitStatus = -1;
    std::string errorOutput;  // what the run wrote to standard error
    nlohmann::json dump;      // the --dump file, when the run wrote one
};

// dataDir becomes KORVEL_DATA_DIR so the settings store of the run is the test's own.
KorvelRun RunKorvelExe(const std::vector<std::string>& args, const std::string& dataDir);

// The components of type `type` on the dumped object at `path` (all objects of that path).
std::vector<nlohmann::json> DumpedComponents(const nlohmann::json& dump, const std::string& path,
                                             const std::string& type);

// The dumped object at `path`, or null; the fields of its first component of `type`, or an
// empty object.
const nlohmann::json* DumpedObjectAt(const nlohmann::json& dump, const std::string& path);
nlohmann::json DumpedFieldsOf(const nlohmann::json& dump, const std::string& path,
                              const std::string& type);

}  // namespace korvel::testing
