#include "tools/reference/reference.h"

#include <algorithm>
#include <set>
#include <variant>

#include "cli/command_line.h"
#include "cli/setting_options.h"
#include "core/ascii_case.h"
#include "core/format_catalogue.h"
#include "engine/formats/output_format.h"
#include "core/keywords.h"
#include "engine/naming/filename_mask.h"
#include "tools/reference/option_texts.h"

namespace pixalto::reference {

namespace {

std::string joined(const std::vector<std::string>& words, const std::string& separator) {
    std::string out;
    for (const std::string& word : words) out += (out.empty() ? "" : separator) + word;
    return out;
}

// Every keyword of a vocabulary in code order (aliases of one code joined by "/").
std::vector<std::string> keywordsOf(const SettingOption& option) {
    std::vector<std::string> words;
    for (int code = 0; code < 64; ++code) {
        const std::string word = rowKeyword(option, code);
        if (word.empty()) break;
        words.push_back(word);
    }
    return words;
}

// "--BMP-BPP" is the depth option of bmp.
std::string depthFormat(std::string_view optionName) {
    if (!optionName.ends_with("-BPP")) return {};
    return lowerAscii(optionName.substr(2, optionName.size() - 6));
}

std::string defaultText(const SettingOption& option, const ConversionSettings& defaults) {
    return std::visit(
        [&](auto member) -> std::string {
            const auto& value = defaults.*member;
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, std::string>) {
                return value;
            } else if constexpr (std::is_same_v<Value, float>) {
                std::string text = std::to_string(value);
                while (text.ends_with('0') && !text.ends_with(".0")) text.pop_back();
                return text;
            } else {
                if (option.kind == OptionKind::Keyword) return rowKeyword(option, value);
                return std::to_string(value);
            }
        },
        option.field);
}

// The option's own sentences, then what its value may be, its default and its profile key.
std::vector<std::string> settingDetails(const SettingOption& option, const ConversionSettings& defaults) {
    const std::string value = option.valueName;
    std::vector<std::string> details{option.description};
    if (option.kind == OptionKind::Keyword)
        details.push_back(value + " is one of: " + joined(keywordsOf(option), ", ") + ".");
    const std::string depthOf = depthFormat(option.option);
    if (!depthOf.empty()) {
        std::vector<std::string> depths{"0 (automatic)"};
        for (const int depth : allowedDepthList(depthOf)) depths.push_back(std::to_string(depth));
        details.push_back(value + " is one of: " + joined(depths, ", ") + ".");
    }
    if (option.kind != OptionKind::Switch) {
        const std::string byDefault = defaultText(option, defaults);
        details.push_back(byDefault.empty() ? "Empty by default." : "Default: " + byDefault + ".");
    }
    if (!option.profileKey.empty())
        details.push_back(std::string("In a profile file the key is ").append(lowerAscii(option.profileKey)).append("."));
    return details;
}

// "--name=VALUE", or "--name" for a switch.
std::string longForm(std::string_view name, std::string_view value) {
    std::string form = lowerAscii(name);
    if (!value.empty()) form.append("=").append(value);
    return form;
}

// "-x VALUE, --name=VALUE" for the options with a short form.
std::string mainForm(const MainOption& option, const OptionText& text) {
    std::string form;
    if (!option.shortName.empty()) {
        form = lowerAscii(option.shortName);
        if (!text.value.empty()) form.append(" ").append(text.value);
        form.append(", ");
    }
    return form.append(longForm(option.name, text.value));
}

const OptionText* textOf(std::span<const OptionText> texts, std::string_view name) {
    for (const OptionText& text : texts)
        if (text.name == name) return &text;
    return nullptr;
}

// One entry of a definition list: a term and its paragraphs.
std::string entry(const std::string& term, const std::vector<std::string>& details, Format format) {
    if (format == Format::Roff) {
        std::string out = ".TP\n\\fB" + escaped(term, format) + "\\fR\n";
        for (const std::string& detail : details) out += escaped(detail, format) + "\n";
        return out;
    }
    std::string out = "<dt><code>" + escaped(term, format) + "</code></dt>\n<dd>";
    for (const std::string& detail : details) out += escaped(detail, format) + " ";
    out.pop_back();
    return out + "</dd>\n";
}

std::string heading(const std::string& title, const std::string& intro, Format format, const std::string& id) {
    if (format == Format::Roff)
        return ".SS \"" + escaped(title, format) + "\"\n" + (intro.empty() ? "" : escaped(intro, format) + "\n");
    return "<h3 id=\"" + id + "\">" + escaped(title, format) + "</h3>\n" +
           (intro.empty() ? "" : "<p>" + escaped(intro, format) + "</p>\n");
}

std::string listOpen(Format format) { return format == Format::Html ? "<dl class=\"options\">\n" : ""; }
std::string listClose(Format format) { return format == Format::Html ? "</dl>\n" : ""; }

std::string mainOptionsText(Format format) {
    std::string out = listOpen(format);
    for (const MainOption& option : mainOptions()) {
        const OptionText* text = textOf(mainOptionTexts(), option.name);
        out += entry(mainForm(option, *text), {std::string(text->text)}, format);
    }
    return out + listClose(format);
}

std::string settingOptionsText(Format format) {
    ConversionSettings defaults;
    applyDefaults(defaults, true);
    std::string out;
    int number = 0;
    for (const OptionGroup& group : settingGroups()) {
        out += heading(std::string(group.title), std::string(group.intro), format, "options-" + std::to_string(++number));
        out += listOpen(format);
        for (const std::string_view name : group.options) {
            const SettingOption* option = findSettingOption(name);
            out += entry(longForm(name, option->valueName), settingDetails(*option, defaults), format);
        }
        out += listClose(format);
    }
    return out;
}

std::string profileKeysText(Format format) {
    std::vector<std::string> keys;
    for (const OptionGroup& group : settingGroups())
        for (const std::string_view name : group.options) keys.push_back(lowerAscii(profileKeyOf(*findSettingOption(name))));
    const std::string list = joined(keys, ", ");
    if (format == Format::Roff) return escaped(list, format) + "\n";
    return "<p class=\"keys\"><code>" + escaped(list, format) + "</code></p>\n";
}

std::string placeholdersText(Format format) {
    std::string out = listOpen(format);
    for (const PlaceholderText& text : placeholderTexts())
        out += entry(std::string(text.placeholder), {std::string(text.text) + "."}, format);
    return out + listClose(format);
}

std::string outputFormatsText(Format format) {
    std::string out = listOpen(format);
    for (const OutputFormatDescriptor* output : outputFormats()) {
        std::vector<std::string> depths;
        for (const int depth : output->depths) depths.push_back(std::to_string(depth));
        out += entry(output->extension, {std::string(output->description) + "; bits per pixel: " + joined(depths, ", ") + "."},
                     format);
    }
    return out + listClose(format);
}

}  // namespace

std::string escaped(const std::string& text, Format format) {
    std::string out;
    for (const char c : text) {
        if (format == Format::Roff) {
            if (c == '\\') out += "\\e";
            else if (c == '-') out += "\\-";
            else out += c;
        } else {
            if (c == '&') out += "&amp;";
            else if (c == '<') out += "&lt;";
            else if (c == '>') out += "&gt;";
            else if (c == '"') out += "&quot;";
            else out += c;
        }
    }
    if (format == Format::Roff && (out.starts_with('.') || out.starts_with('\''))) out.insert(0, "\\&");
    return out;
}

std::vector<std::string> tableMismatches() {
    std::vector<std::string> problems;
    std::multiset<std::string_view> listed;
    for (const OptionGroup& group : settingGroups())
        for (const std::string_view name : group.options) listed.insert(name);
    for (const SettingOption& option : settingOptions()) {
        if (listed.count(option.option) != 1) problems.push_back(std::string("setting option not listed exactly once: ").append(option.option));
        if (std::string_view(option.description).empty() || std::string_view(option.valueName).empty() != (option.kind == OptionKind::Switch))
            problems.push_back(std::string("setting option without its texts: ").append(option.option));
    }
    for (const std::string_view name : listed)
        if (findSettingOption(name) == nullptr) problems.push_back(std::string("group entry for an unknown setting option: ").append(name));

    for (const MainOption& option : mainOptions())
        if (textOf(mainOptionTexts(), option.name) == nullptr) problems.push_back(std::string("main option without a text: ").append(option.name));
    for (const OptionText& text : mainOptionTexts())
        if (std::none_of(mainOptions().begin(), mainOptions().end(), [&](const MainOption& o) { return o.name == text.name; }))
            problems.push_back(std::string("text for an unknown main option: ").append(text.name));

    std::vector<std::string_view> placeholders;
    for (const PlaceholderText& text : placeholderTexts()) placeholders.push_back(text.placeholder);
    if (placeholders != filenamePlaceholders()) problems.push_back("the placeholder texts differ from the name mask's table");
    return problems;
}

std::string formatCountText() { return std::to_string(outputFormats().size()); }

std::string formatNamesText() {
    std::vector<std::string> names;
    for (const OutputFormatDescriptor* output : outputFormats()) names.push_back(upperAscii(output->extension));
    if (names.size() < 2) return joined(names, "");
    const std::string last = names.back();
    names.pop_back();
    return joined(names, ", ") + " and " + last;
}

bool markerText(const std::string& marker, Format format, std::string& text) {
    if (marker == "@MAIN_OPTIONS@") text = mainOptionsText(format);
    else if (marker == "@SETTING_OPTIONS@") text = settingOptionsText(format);
    else if (marker == "@PROFILE_KEYS@") text = profileKeysText(format);
    else if (marker == "@PLACEHOLDERS@") text = placeholdersText(format);
    else if (marker == "@OUTPUT_FORMATS@") text = outputFormatsText(format);
    else return false;
    return true;
}

}  // namespace pixalto::reference
