#pragma once
// The markup text's pictures from beyond the vector kit: SVG files read by the layered image's SVG reader,
// and web pictures fetched in the background into the markup's picture cache.

namespace zf {

// Installs both; a fetched picture repaints the scenes. Called once at the program's start.
void StartMarkupPictures();
// Stops the fetcher (waiting for a request under way) and removes both.
void EndMarkupPictures();
// Whether the web fetcher is installed.
bool MarkupWebPicturesStarted();

} // namespace zf
