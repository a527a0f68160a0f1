// The version that a Windows program's resources state, read from the
// file on the build machine, for the check that every download states the
// one version:
//
//   pe_version FILE
//
// prints NAME=VALUE lines: fixed.FileVersion and fixed.ProductVersion of
// the version block (as 1.2.0.0), string.NAME for each entry of its string
// tables, and manifest.version, the version of the manifest's assembly
// identity, where the program has a manifest that names one. Exit status
// 0, or 1 with a message when the file has no version block to read.
#include <cstdio>
#include <regex>
#include <string>

#include "tests/res/dialog_template.h"
#include "tests/res/pe_resources.h"
#include "tests/res/version_info.h"

using namespace vexo_res;

namespace {

std::string dotted(uint32_t high, uint32_t low) {
  return std::to_string(high >> 16) + "." + std::to_string(high & 0xFFFF) + "." + std::to_string(low >> 16) + "." +
         std::to_string(low & 0xFFFF);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pe_version FILE\n");
    return 2;
  }
  std::vector<uint8_t> bytes;
  PeFile pe;
  std::string error;
  if (!readFileBytes(argv[1], bytes)) error = "cannot be read";
  if (error.empty() && !readPeFile(bytes, pe, error)) error = "is no PE file: " + error;
  const std::vector<const Resource*> versions = error.empty() ? findResources(pe, kRtVersion, 1) : std::vector<const Resource*>();
  VersionBlock root;
  FixedFileInfo fixed;
  if (error.empty() && versions.size() != 1) error = "has " + std::to_string(versions.size()) + " version blocks";
  if (error.empty() && !parseVersionBlock(versions[0]->data.data(), versions[0]->data.size(), root, error))
    error = "has a broken version block: " + error;
  if (error.empty() && !readFixedFileInfo(root, fixed, error)) error = "has a broken fixed part: " + error;
  if (!error.empty()) {
    std::fprintf(stderr, "pe_version: %s %s\n", argv[1], error.c_str());
    return 1;
  }

  std::printf("fixed.FileVersion=%s\n", dotted(fixed.fileVersionMS, fixed.fileVersionLS).c_str());
  std::printf("fixed.ProductVersion=%s\n", dotted(fixed.productVersionMS, fixed.productVersionLS).c_str());
  if (const VersionBlock* strings = child(root, u"StringFileInfo")) {
    for (const VersionBlock& table : strings->children)
      for (const VersionBlock& entry : table.children)
        std::printf("string.%s=%s\n", utf8(entry.key).c_str(), utf8(entry.text).c_str());
  }
  for (const Resource* manifest : findResources(pe, kRtManifest, 1)) {
    const std::string text(manifest->data.begin(), manifest->data.end());
    std::smatch identity, version;
    const std::regex identityTag("<assemblyIdentity[^>]*>");
    if (std::regex_search(text, identity, identityTag)) {
      const std::string tag = identity.str();
      if (std::regex_search(tag, version, std::regex("\\bversion=\"([^\"]*)\"")))
        std::printf("manifest.version=%s\n", version[1].str().c_str());
    }
  }
  return 0;
}
