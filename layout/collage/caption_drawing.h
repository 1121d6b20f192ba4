#pragma once
// The steps of drawing a caption that stand on their own: splitting a line into words and wrapping and
// balancing the lines of a text block.

#include <functional>
#include <string>
#include <vector>

namespace zf {

class TStringList;

// Words at spaces; a part in double quotes is one word (quotes kept).
std::vector<std::string> SplitCaptionWords(const std::string& line);

// Lines wider than availableWidth are broken at spaces (a word wider than the line keeps a line of its own);
// then words move forward to the next line so that the lines come near the average length in characters.
// Nothing when availableWidth is below minWidth (the width of one letter).
void WrapCaptionLines(TStringList* lines, double availableWidth, double minWidth,
                      const std::function<double(const std::string&)>& measure);

} // namespace zf
