// A frame of the editor's main window as its renderer was asked to draw it, call by call, with the
// translation and clip in force at each call; written to a text file and read back by the bare
// programs that draw the same frame with cairo and pango alone. Needs only the C++ library.
//
// The file, one record a line (numbers in decimal; a clip is "c x y w h" in image pixels, or "n"):
//   frame <width> <height>
//   image <index> <file name in the skin's image folder>       the skin images the frame draws
//   font <index> <pixel size> <bold 0/1> <italic 0/1> <family>
//   fill <tx> <ty> <clip> <x> <y> <w> <h> <argb>                blended
//   set <x> <y> <w> <h> <argb>                                  pixels replaced, image coordinates
//   stroke <tx> <ty> <clip> <x> <y> <w> <h> <argb> <line width>
//   line <tx> <ty> <clip> <x1> <y1> <x2> <y2> <argb> <line width>
//   bitmap <tx> <ty> <clip> <image> <ax> <ay> <aw> <ah> <x> <y> <w> <h> <resize type>
//   text <tx> <ty> <clip> <font> <x> <y> <argb> <UTF-8 text to the end of the line>
//   path <tx> <ty> <clip> <shape> <argb> <line width> <scale x> <scale y> <n> <x1> <y1> ... <xn> <yn>
//        shape: 0 separate lines (point pairs), 1 open, 2 closed outline, 3 filled (even-odd)
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace OrbBench
{

struct RecordedClip
{
    bool on = false;
    double x = 0, y = 0, width = 0, height = 0;
};

struct RecordedOp
{
    enum Kind
    {
        Fill,
        Set,
        Stroke,
        Line,
        Bitmap,
        Text,
        Path
    };
    Kind kind = Fill;
    double tx = 0, ty = 0;
    RecordedClip clip;
    double x = 0, y = 0, width = 0, height = 0; // a line: from (x, y) to (width, height)
    uint32_t argb = 0;
    double lineWidth = 0;
    int image = -1;
    int areaX = 0, areaY = 0, areaWidth = 0, areaHeight = 0;
    int resizeType = 0;
    int font = -1;
    std::string text;
    int shape = 0;
    double scaleX = 1, scaleY = 1;
    std::vector<double> points; // x, y pairs
};

struct RecordedFont
{
    double pixelSize = 0;
    bool bold = false;
    bool italic = false;
    std::string family;
};

struct RecordedFrame
{
    int width = 0;
    int height = 0;
    std::vector<std::string> images;
    std::vector<RecordedFont> fonts;
    std::vector<RecordedOp> ops;

    size_t Count(RecordedOp::Kind kind) const
    {
        size_t count = 0;
        for (const RecordedOp& op : ops)
            count += op.kind == kind ? 1 : 0;
        return count;
    }

    bool Write(const std::string& path) const
    {
        FILE* file = std::fopen(path.c_str(), "w");
        if (file == nullptr)
            return false;
        std::fprintf(file, "frame %d %d\n", width, height);
        for (size_t i = 0; i < images.size(); ++i)
            std::fprintf(file, "image %zu %s\n", i, images[i].c_str());
        for (size_t i = 0; i < fonts.size(); ++i)
            std::fprintf(file, "font %zu %.17g %d %d %s\n", i, fonts[i].pixelSize, fonts[i].bold ? 1 : 0,
                         fonts[i].italic ? 1 : 0, fonts[i].family.c_str());
        for (const RecordedOp& op : ops)
        {
            char place[160];
            if (op.clip.on)
                std::snprintf(place, sizeof place, "%.17g %.17g c %.17g %.17g %.17g %.17g", op.tx, op.ty,
                              op.clip.x, op.clip.y, op.clip.width, op.clip.height);
            else
                std::snprintf(place, sizeof place, "%.17g %.17g n", op.tx, op.ty);
            switch (op.kind)
            {
            case RecordedOp::Fill:
                std::fprintf(file, "fill %s %.17g %.17g %.17g %.17g %u\n", place, op.x, op.y, op.width,
                             op.height, op.argb);
                break;
            case RecordedOp::Set:
                std::fprintf(file, "set %.17g %.17g %.17g %.17g %u\n", op.x, op.y, op.width, op.height,
                             op.argb);
                break;
            case RecordedOp::Stroke:
            case RecordedOp::Line:
                std::fprintf(file, "%s %s %.17g %.17g %.17g %.17g %u %.17g\n",
                             op.kind == RecordedOp::Stroke ? "stroke" : "line", place, op.x, op.y, op.width,
                             op.height, op.argb, op.lineWidth);
                break;
            case RecordedOp::Bitmap:
                std::fprintf(file, "bitmap %s %d %d %d %d %d %.17g %.17g %.17g %.17g %d\n", place, op.image,
                             op.areaX, op.areaY, op.areaWidth, op.areaHeight, op.x, op.y, op.width, op.height,
                             op.resizeType);
                break;
            case RecordedOp::Text:
                std::fprintf(file, "text %s %d %.17g %.17g %u %s\n", place, op.font, op.x, op.y, op.argb,
                             op.text.c_str());
                break;
            case RecordedOp::Path:
                std::fprintf(file, "path %s %d %u %.17g %.17g %.17g %zu", place, op.shape, op.argb,
                             op.lineWidth, op.scaleX, op.scaleY, op.points.size() / 2);
                for (double value : op.points)
                    std::fprintf(file, " %.9g", value);
                std::fprintf(file, "\n");
                break;
            }
        }
        return std::fclose(file) == 0;
    }

    // False (and an error on standard error) when the file cannot be read or holds an unknown record.
    bool Read(const std::string& path)
    {
        FILE* file = std::fopen(path.c_str(), "r");
        if (file == nullptr)
        {
            std::fprintf(stderr, "cannot read the recorded frame %s\n", path.c_str());
            return false;
        }
        std::string line;
        bool good = true;
        for (int c = 0; good && (c = std::fgetc(file)) != EOF;)
        {
            if (c != '\n')
            {
                line += char(c);
                continue;
            }
            good = ReadLine(line.c_str());
            if (!good)
                std::fprintf(stderr, "bad record in %s: %s\n", path.c_str(), line.c_str());
            line.clear();
        }
        std::fclose(file);
        return good && width > 0 && height > 0;
    }

private:
    static const char* Word(const char* at, std::string& word)
    {
        while (*at == ' ')
            ++at;
        const char* end = std::strchr(at, ' ');
        if (end == nullptr)
            end = at + std::strlen(at);
        word.assign(at, end);
        return end;
    }
    static const char* Number(const char* at, double& value)
    {
        char* end = nullptr;
        value = std::strtod(at, &end);
        return end;
    }
    static const char* Integer(const char* at, int& value)
    {
        char* end = nullptr;
        value = int(std::strtol(at, &end, 10));
        return end;
    }
    static const char* Colour(const char* at, uint32_t& value)
    {
        char* end = nullptr;
        value = uint32_t(std::strtoul(at, &end, 10));
        return end;
    }
    static const char* Place(const char* at, RecordedOp& op)
    {
        at = Number(Number(at, op.tx), op.ty);
        std::string mark;
        at = Word(at, mark);
        op.clip.on = mark == "c";
        if (op.clip.on)
            at = Number(Number(Number(Number(at, op.clip.x), op.clip.y), op.clip.width), op.clip.height);
        return at;
    }

    bool ReadLine(const char* at)
    {
        std::string kind;
        at = Word(at, kind);
        if (kind == "frame")
        {
            Integer(Integer(at, width), height);
            return true;
        }
        if (kind == "image")
        {
            int index = 0;
            at = Integer(at, index);
            std::string name;
            Word(at, name);
            images.push_back(name);
            return index == int(images.size()) - 1;
        }
        if (kind == "font")
        {
            int index = 0;
            RecordedFont font;
            int bold = 0, italic = 0;
            at = Integer(Number(Integer(at, index), font.pixelSize), bold);
            at = Integer(at, italic);
            font.bold = bold != 0;
            font.italic = italic != 0;
            font.family = at + (*at == ' ' ? 1 : 0);
            fonts.push_back(font);
            return index == int(fonts.size()) - 1;
        }
        RecordedOp op;
        if (kind == "fill" || kind == "stroke" || kind == "line")
        {
            op.kind = kind == "fill"     ? RecordedOp::Fill
                      : kind == "stroke" ? RecordedOp::Stroke
                                         : RecordedOp::Line;
            at = Number(Number(Number(Number(Place(at, op), op.x), op.y), op.width), op.height);
            at = Colour(at, op.argb);
            if (op.kind != RecordedOp::Fill)
                Number(at, op.lineWidth);
        }
        else if (kind == "set")
        {
            op.kind = RecordedOp::Set;
            Colour(Number(Number(Number(Number(at, op.x), op.y), op.width), op.height), op.argb);
        }
        else if (kind == "bitmap")
        {
            op.kind = RecordedOp::Bitmap;
            at = Integer(
                Integer(Integer(Integer(Integer(Place(at, op), op.image), op.areaX), op.areaY), op.areaWidth),
                op.areaHeight);
            Integer(Number(Number(Number(Number(at, op.x), op.y), op.width), op.height), op.resizeType);
            if (op.image < 0 || op.image >= int(images.size()))
                return false;
        }
        else if (kind == "text")
        {
            op.kind = RecordedOp::Text;
            at = Colour(Number(Number(Integer(Place(at, op), op.font), op.x), op.y), op.argb);
            op.text = at + (*at == ' ' ? 1 : 0);
            if (op.font < 0 || op.font >= int(fonts.size()))
                return false;
        }
        else if (kind == "path")
        {
            op.kind = RecordedOp::Path;
            int count = 0;
            at = Colour(Integer(Place(at, op), op.shape), op.argb);
            at = Integer(Number(Number(Number(at, op.lineWidth), op.scaleX), op.scaleY), count);
            for (int i = 0; i < 2 * count; ++i)
            {
                double value = 0;
                at = Number(at, value);
                op.points.push_back(value);
            }
            if (op.shape < 0 || op.shape > 3 || count < 0)
                return false;
        }
        else
            return kind.empty();
        ops.push_back(std::move(op));
        return true;
    }
};

} // namespace OrbBench
