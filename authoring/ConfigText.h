#pragma once
// Settings-file text for tests and fuzz seeds, line by line.

#include <string>

class ConfigText {
public:
    // A line as given, then a line feed.
    ConfigText& Line(const std::string& text) {
        m_text += text + "\n";
        return *this;
    }
    // "key = value", the form the engine writes.
    ConfigText& Setting(const std::string& key, const std::string& value) { return Line(key + " = " + value); }
    ConfigText& Comment(const std::string& text) { return Line("# " + text); }
    ConfigText& Blank() { return Line(""); }

    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};
