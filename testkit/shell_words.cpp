/*
 * Two scanners that give up with nullopt as soon as a line needs more of the shell than they
 * model. SplitAndList cuts a line at unquoted "&&", then has ShellWords read each part to find its
 * first word, because a command that changes the shell's state would lose its effect if the parts
 * ran separately.
 */
#include "testkit/shell_words.h"

#include <cstring>

namespace zf::testkit {

std::optional<std::vector<std::string>> ShellWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    // Kept apart from word being empty, so that a quoted empty argument still counts: a '' b gives
    // three words.
    bool inWord = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
            continue;
        }
        if (c == '\'') {
            const size_t end = line.find('\'', i + 1);
            if (end == std::string::npos) return std::nullopt;
            // Quoted text joins the word in progress: a'b c'd is the single word "ab cd".
            word.append(line, i + 1, end - i - 1);
            i = end;
        } else if (c == '"') {
            for (++i;; ++i) {
                if (i >= line.size() || line[i] == '$' || line[i] == '`') return std::nullopt;
                if (line[i] == '"') break;
                // Inside double quotes the backslash goes only before a quote or another
                // backslash; "\n" keeps both characters, and "\$" gives up at the dollar sign.
                if (line[i] == '\\' && i + 1 < line.size() && std::strchr("\"\\", line[i + 1])) ++i;
                word += line[i];
            }
        } else if (c == '\\') {
            if (i + 1 >= line.size() || line[i + 1] == '\n') return std::nullopt;
            word += line[++i];
        } else if (std::strchr("|&;<>()$`*?[\n", c) || ((c == '#' || c == '~') && !inWord)) {
            return std::nullopt;
        } else {
            word += c;
        }
        inWord = true;
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

std::optional<std::vector<std::string>> SplitAndList(const std::string& line) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\') {
            // Steps over the escaped character, so that \& or \' is not taken for an operator or a
            // quote.
            ++i;
        } else if (c == '\'') {
            i = line.find('\'', i + 1);
            if (i == std::string::npos) return std::nullopt;
        } else if (c == '"') {
            for (++i; i < line.size() && line[i] != '"'; ++i)
                if (line[i] == '\\') ++i;
            if (i >= line.size()) return std::nullopt;
        } else if (c == '&' && i + 1 < line.size() && line[i + 1] == '&') {
            parts.push_back(line.substr(from, i - from));
            from = i + 2;
            // An & straight after > or < belongs to a redirection such as 2>&1, so it does not end
            // the command.
            ++i;
        } else if (c == '&' && !(i > 0 && (line[i - 1] == '>' || line[i - 1] == '<'))) {
            return std::nullopt;  // a command in the background
        } else if (c == '|' && i + 1 < line.size() && line[i + 1] == '|') {
            return std::nullopt;  // "A && B || C" runs C when A fails
        } else if (std::strchr(";(){}`\n", c) || (c == '$' && i + 1 < line.size() && line[i + 1] == '(')) {
            return std::nullopt;
        }
    }
    if (parts.empty()) return std::nullopt;
    parts.push_back(line.substr(from));
    static const char* const kShellState[] = {"cd", "export", "unset", "set", "umask", "exec", "source", ".", "eval",
                                              "alias", "trap", "ulimit", "shift", "read", "pushd", "popd"};
    for (const std::string& part : parts) {
        auto words = ShellWords(part);
        if (!words) continue;  // runs through the shell on its own
        // An empty part, as in "a && ", is a syntax error that the shell has to report on the
        // whole line.
        if (words->empty()) return std::nullopt;
        const std::string& first = words->front();
        if (first.find('=') != std::string::npos) return std::nullopt;
        for (const char* name : kShellState)
            if (first == name) return std::nullopt;
    }
    return parts;
}

} // namespace zf::testkit
