#pragma once

// Files of the source tree that the tests read (fixtures, peer scripts), found from the tree's root. The root
// is written into one small generated file, so no test source or compile line names the clone's path: the
// tests compile to the same objects in every clone, and a fresh clone finds them in the shared compiler cache.
// The build includes this header in every test source and defines ZF_TEST_DATA and the peer-script names
// (ZF_LOOPBACK_SERVER, ...) as SourcePath("<folder>/...").
namespace zf::testkit {

// The source tree's root folder.
const char* SourceRoot();

// <root>/<relative>; the text lives as long as the program.
const char* SourcePath(const char* relative);

}  // namespace zf::testkit
