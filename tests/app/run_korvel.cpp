/*
 * Starts the executable in a child process, waits for it to end and gathers exit status, standard
 * error and JSON dump into one struct. Both outputs pass through files in the data folder, read
 * only after the wait. The lookups then search the dump's object list by path.
 */
#include "tests/app/run_korvel.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace korvel::testing {

KorvelRun RunKorvelExe(const std::vector<std::string>& args, const std::string& dataDir) {
    KorvelRun run;
    const std::string dumpPath = dataDir + "/dump.json";
    const std::string errPath = dataDir + "/stderr.txt";
    std::vector<std::string> full = {KORVEL_EXE};
    full.insert(full.end(), args.begin(), args.end());
    full.push_back("--dump");
    full.push_back(dumpPath);

    const pid_t child = fork();
    if (child == 0) {
        setenv("KORVEL_DATA_DIR", dataDir.c_str(), 1);
        if (!freopen(errPath.c_str(), "w", stderr)) _exit(127);
        std::vector<char*> argv;
        for (std::string& a : full) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit keeps the child from going on into the parent's
        // tests or flushing its copied stdio buffers.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A run killed by a signal has no exit code and gives -1, so a crash cannot pass for status 0.
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errPath);
    std::stringstream text;
    text << err.rdbuf();
    run.errorOutput = text.str();
    std::ifstream dump(dumpPath);
    // Malformed JSON gives a discarded value instead of an exception; a missing file leaves the
    // dump null.
    if (dump) run.dump = nlohmann::json::parse(dump, nullptr, false);
    return run;
}

std::vector<nlohmann::json> DumpedComponents(const nlohmann::json& dump, const std::string& path,
                                             const std::string& type) {
    std::vector<nlohmann::json> found;
    if (!dump.contains("objects")) return found;
    for (const auto& object : dump["objects"]) {
        if (object.value("path", "") != path) continue;
        for (const auto& component : object["components"])
            if (component.value("type", "") == type) found.push_back(component);
    }
    return found;
}

// The pointer leads into the dump, so it holds only while that dump lives unchanged; the first of
// several objects sharing a path wins.
const nlohmann::json* DumpedObjectAt(const nlohmann::json& dump, const std::string& path) {
    if (!dump.contains("objects")) return nullptr;
    for (const auto& o : dump["objects"])
        if (o.value("path", "") == path) return &o;
    return nullptr;
}

nlohmann::json DumpedFieldsOf(const nlohmann::json& dump, const std::string& path,
                              const std::string& type) {
    auto found = DumpedComponents(dump, path, type);
    return found.empty() ? nlohmann::json::object() : found[0]["fields"];
}

}  // namespace korvel::testing
