// mapmake: builds map files from their readable source and dumps them back.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "model/HexMap.h"
#include "model/MapFile.h"
#include "tools/mapmake/MapSource.h"

namespace {

// Writes to the error stream to keep standard output for dumped source, and returns 2 so that a
// script can tell wrong usage from the 1 of a failed build or dump.
int Usage()
{
    std::cerr << "usage: mapmake [--app TEXT] SOURCE.hexmap OUTPUT.map\n"
                 "       mapmake [--app TEXT] --dump INPUT.map [OUTPUT.hexmap]\n"
                 "       mapmake --help\n";
    return 2;
}

// Writes through a temporary file so that a failed run leaves no half file.
bool WriteFileAtomically(const std::string& path, const std::string& bytes)
{
    // Lies next to the target so that the rename stays within one file system. A file already at
    // this path is overwritten.
    const std::string temp = path + ".tmp";
    {
        // The enclosing block closes the stream before the rename, since Windows can refuse to
        // rename an open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // write may only fill the buffer, so a full disk can first show at the flush.
        if (!out.flush()) {
            out.close();
            std::remove(temp.c_str());
            return false;
        }
    }
    std::error_code error;
    // Replaces an existing target; this overload reports failure through error instead of
    // throwing.
    std::filesystem::rename(temp, path, error);
    if (error) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

int Build(const std::string& sourcePath, const std::string& outputPath)
{
    std::ifstream in(sourcePath, std::ios::binary);
    if (!in) {
        std::cerr << "mapmake: cannot open " << sourcePath << "\n";
        return 1;
    }
    HexMap map;
    std::string error;
    if (!ParseMapSource(in, map, error)) {
        std::cerr << sourcePath << ": " << error << "\n";
        return 1;
    }
    // Built in memory so that the read-back test runs before the output path is touched; a failed
    // build leaves an earlier map file in place.
    std::ostringstream out;
    if (!WriteMapFile(map, out)) {
        std::cerr << sourcePath << ": the map has values that a map file cannot hold\n";
        return 1;
    }
    // The file must read back as the same map, checksum included.
    std::istringstream check(out.str());
    HexMap again;
    if (!again.ReadMap(check) || again.MapChecksum() != map.MapChecksum()) {
        std::cerr << sourcePath << ": the written map does not read back\n";
        return 1;
    }
    if (!WriteFileAtomically(outputPath, out.str())) {
        std::cerr << "mapmake: cannot write " << outputPath << "\n";
        return 1;
    }
    return 0;
}

int Dump(const std::string& mapPath, const std::string& outputPath)
{
    std::ifstream in(mapPath, std::ios::binary);
    if (!in) {
        std::cerr << "mapmake: cannot open " << mapPath << "\n";
        return 1;
    }
    HexMap map;
    if (!map.ReadMap(in)) {
        std::cerr << mapPath << ": not a readable map file (damaged, or checksummed with another application text)\n";
        return 1;
    }
    std::ostringstream out;
    std::string error;
    if (!WriteMapSource(map, out, error)) {
        std::cerr << mapPath << ": " << error << "\n";
        return 1;
    }
    // main passes an empty path when --dump has a single file name.
    if (outputPath.empty()) {
        std::cout << out.str();
        // Without the flush, a late write error could still end with exit code 0.
        return std::cout.flush() ? 0 : 1;
    }
    if (!WriteFileAtomically(outputPath, out.str())) {
        std::cerr << "mapmake: cannot write " << outputPath << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string app = kTarvelAppTitle;
    bool dump = false;
    std::vector<std::string> files;
    // Options and file names may be mixed and are taken from left to right, so --help ends the run
    // as soon as it is reached.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            std::cout << MapSourceHelpText();
            return 0;
        }
        if (args[i] == "--app") {
            if (i + 1 == args.size()) return Usage();
            // Takes the next word whatever it looks like, so TEXT may begin with '-'. The last
            // --app wins.
            app = args[++i];
        } else if (args[i] == "--dump") {
            dump = true;
        } else if (!args[i].empty() && args[i][0] == '-' && args[i] != "-") {
            std::cerr << "mapmake: unknown option " << args[i] << "\n";
            return Usage();
        } else {
            // A lone "-" and an empty argument also count as file names.
            files.push_back(args[i]);
        }
    }
    // Has to be set before Build or Dump runs, because the checksum of a map depends on this text.
    AppTitleText = String(app);
    if (dump) {
        if (files.size() != 1 && files.size() != 2) return Usage();
        return Dump(files[0], files.size() == 2 ? files[1] : std::string());
    }
    if (files.size() != 2) return Usage();
    return Build(files[0], files[1]);
}
