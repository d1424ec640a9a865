#pragma once
// Saving a frame's picture as a PNG file, and reading one back.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// `rgb` holds 8-bit RGB rows from the top. False, with `error` set, when the file cannot be
// written.
bool SavePng(const std::string& file, const std::vector<std::uint8_t>& rgb, int width, int height,
             std::string& error);

// Reads a picture file back as 8-bit RGB rows from the top (tests, tools).
bool LoadPicture(const std::string& file, std::vector<std::uint8_t>& rgb, int& width, int& height,
                 std::string& error);

}  // namespace engine
