/*
 * Parses the text form of a sprite into finished images. Parser first reads all lines, collecting
 * header settings and raw pixel rows, and only then builds the sprite, because sizes, colours and
 * borders can be checked only once everything is known. Each stored row and frame keeps its line
 * number so that errors found in this second step still point at the right place. Scaling comes
 * last, so sources are written in unscaled pixels while the result is in output pixels.
 */
#include "tools/spritegen/SpriteSource.h"

#include <sstream>

#include "tools/spritegen/SourceError.h"

namespace spritegen {
namespace {

struct Row {
    int line = 0;
    std::string pixels;
};

struct Frame {
    int keywordLine = 0;
    std::vector<Row> rows;
};

// Settings gathered before the first frame. An fps of 0 means that no such line was given, since
// the parser refuses 0 as a value.
struct Header {
    Palette palette;
    bool hasPalette = false;
    int scale = 1;
    int fps = 0;
    std::optional<NineSlice> nineSlice;
};

// Good for one parse only, as header and frames accumulate in the members.
class Parser {
public:
    Parser(const std::filesystem::path& file, const PaletteLookup& palettes)
        : file_(file), palettes_(palettes) {}

    Sprite parse(const std::string& text) {
        std::istringstream in(text);
        std::string line;
        for (int lineNo = 1; std::getline(in, line); ++lineNo) {
            // Without this, a file with CRLF line ends would gain a pixel column, and "frame"
            // would not be recognised after the first frame.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            readLine(line, lineNo);
        }
        return build();
    }

private:
    void readLine(const std::string& line, int lineNo) {
        // Blank lines are skipped inside frames too, so a row made only of spaces does not count
        // towards the height.
        if (line.find_first_not_of(" \t") == std::string::npos) return;
        // Once a frame has begun, any other line is pixels, even one starting with '#' or a header
        // keyword. Header lines must therefore come before the first frame.
        if (!frames_.empty() && line != "frame") {
            frames_.back().rows.push_back(Row{lineNo, line});
            return;
        }
        if (line[0] == '#') return;
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        if (keyword == "frame") {
            frames_.push_back(Frame{lineNo, {}});
        } else if (keyword == "palette") {
            std::string name;
            words >> name;
            // Inline colours given before the palette line stay on top of it.
            Palette merged;
            // Lookup errors are rethrown against this source's palette line, with the original
            // message, which may name a line in the palette file, kept in brackets.
            try {
                merged = palettes_(name);
            } catch (const SourceError& e) {
                throw SourceError(file_, lineNo,
                                  "palette '" + name + "' cannot be loaded (" + e.what() + ")");
            }
            // Everything already in the header wins, including colours from an earlier palette
            // line, whereas a color line further down overwrites. Working on a copy leaves the
            // shared palette unchanged for other sprites.
            for (const auto& [key, colour] : header_.palette)
                merged[key] = colour;
            header_.palette = std::move(merged);
            header_.hasPalette = true;
        } else if (keyword == "color") {
            std::string rest;
            std::getline(words, rest);
            addPaletteLine(header_.palette, rest, file_, lineNo);
            header_.hasPalette = true;
        } else if (keyword == "scale") {
            header_.scale = positive(words, lineNo, "scale", 1);
        } else if (keyword == "fps") {
            header_.fps = positive(words, lineNo, "fps", 1);
        } else if (keyword == "nineslice") {
            NineSlice n;
            n.left = positive(words, lineNo, "nineslice left", 0);
            n.top = positive(words, lineNo, "nineslice top", 0);
            n.right = positive(words, lineNo, "nineslice right", 0);
            n.bottom = positive(words, lineNo, "nineslice bottom", 0);
            header_.nineSlice = n;
            nineSliceLine_ = lineNo;
        } else {
            throw SourceError(file_, lineNo, "unknown keyword '" + keyword + "'");
        }
    }

    // Takes the next number from the stream, so repeated calls read the four nineslice values in
    // order. A missing, non-numeric or overflowing value is refused like one below the minimum,
    // which may be 0.
    int positive(std::istringstream& words, int lineNo, const std::string& what, int minimum) {
        int value = 0;
        if (!(words >> value) || value < minimum)
            throw SourceError(file_, lineNo,
                              what + " must be a whole number of at least " + std::to_string(minimum));
        return value;
    }

    Sprite build() {
        if (frames_.empty()) throw SourceError(file_, 1, "no 'frame' with pixel rows");
        if (!header_.hasPalette) throw SourceError(file_, 1, "no 'palette' or 'color' line");
        Sprite sprite;
        sprite.fps = header_.fps;
        // The first frame sets the size that all frames must match. The 0 only avoids touching a
        // missing row; paint then reports the empty frame.
        const int width =
            static_cast<int>(frames_.front().rows.empty() ? 0 : frames_.front().rows.front().pixels.size());
        const int height = static_cast<int>(frames_.front().rows.size());
        for (const Frame& frame : frames_)
            sprite.frames.push_back(paint(frame, width, height));
        if (sprite.frames.size() > 1 && sprite.fps == 0)
            throw SourceError(file_, frames_[1].keywordLine, "several frames need an 'fps' line");
        if (header_.nineSlice) {
            NineSlice n = *header_.nineSlice;
            const int s = header_.scale;
            // Borders are given in source pixels and scaled along with the picture. With width 16
            // and scale 2, left 3 and right 4 become 6 and 8, which fit in 32; left 8 and right 8
            // fill all 32 and are refused, as at least one pixel must remain between them.
            n = NineSlice{n.left * s, n.top * s, n.right * s, n.bottom * s};
            if (n.left + n.right >= width * s || n.top + n.bottom >= height * s)
                throw SourceError(file_, nineSliceLine_, "nine-slice borders leave no middle");
            sprite.nineSlice = n;
        }
        return sprite;
    }

    // Checks the frame's shape before reading any pixel, since the loops index rows by the
    // expected width and height. Each byte of a row is one pixel and must have a palette entry.
    Image paint(const Frame& frame, int width, int height) {
        if (frame.rows.empty()) throw SourceError(file_, frame.keywordLine, "frame has no pixel rows");
        if (static_cast<int>(frame.rows.size()) != height)
            throw SourceError(file_, frame.keywordLine,
                              "frame is " + std::to_string(frame.rows.size()) + " rows tall, expected " +
                                  std::to_string(height));
        Image image(width, height);
        for (int y = 0; y < height; ++y) {
            const std::string& row = frame.rows[y].pixels;
            const int lineNo = frame.rows[y].line;
            if (static_cast<int>(row.size()) != width)
                throw SourceError(file_, lineNo,
                                  "row is " + std::to_string(row.size()) + " pixels wide, expected " +
                                      std::to_string(width));
            for (int x = 0; x < width; ++x) {
                const auto found = header_.palette.find(row[x]);
                if (found == header_.palette.end())
                    throw SourceError(file_, lineNo,
                                      std::string("character '") + row[x] + "' is not in the palette");
                image.at(x, y) = found->second;
            }
        }
        return header_.scale == 1 ? image : upscale(image, header_.scale);
    }

    // Both references are borrowed from parseSprite's arguments, which outlive the temporary
    // Parser.
    const std::filesystem::path& file_;
    const PaletteLookup& palettes_;
    Header header_;
    std::vector<Frame> frames_;
    int nineSliceLine_ = 0;
};

}  // namespace

Sprite parseSprite(const std::string& text, const std::filesystem::path& file,
                   const PaletteLookup& palettes) {
    return Parser(file, palettes).parse(text);
}

}  // namespace spritegen
