#pragma once
// Compares a drawn picture with a reviewed reference PNG in a test's data folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace zf::testkit {

// Compares width x height premultiplied ARGB words (rows strideBytes apart) with the PNG at referencePath
// within tolerance per channel, both sides after the same PNG round trip through Cairo (straight alpha).
// When the reference is missing, or ZF_WRITE_REFERENCES is set in the environment, the picture is written
// there for review and the comparison fails. A differing picture is kept as <name>.actual.png in the temp
// folder and named in the failure, with the first few differing pixels.
::testing::AssertionResult MatchesReferencePng(const uint32_t* argbPixels, int width, int height,
                                               int strideBytes, const std::string& referencePath,
                                               int tolerance);

// The bytes of an ARGB word as A, R, G, B for readable failures: "(A255 R0 G128 B0)".
std::string ArgbText(uint32_t pixel);

} // namespace zf::testkit
