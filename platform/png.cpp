// PNG reading and writing with libpng.
//
// libpng reports errors by longjmp back to the setjmp of the function that
// called it; those functions hold only plain locals and write their results
// through pointers into the caller's objects, so no C++ object is skipped.
#include "platform/png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace plat {
namespace {

// Moves images between PNG files and memory, either as 8-bit palette indices or as 0xRRGGBB
// pixels. The public functions check their pointers, open the file and fill a job struct;
// WriteCore and ReadCore then do all the libpng work on that job. Buffers that need destructors
// belong to the callers, which is what lets an error jump out of the cores without leaking them.
// Images over kMaxSide on either side are refused both ways, and failures come back as false.
constexpr int kMaxSide = 8192;

// Errors end the call quietly (it returns false); warnings are dropped.
void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void QuietWarning(png_structp, png_const_charp) {}

// Closes the stream on every way out of the function that holds it, early returns included.
// Callers must test f, which is null when the open failed.
struct File {
    explicit File(const std::string& path, const char* mode) : f(std::fopen(path.c_str(), mode)) {}
    ~File() {
        if (f) std::fclose(f);
    }
    std::FILE* f;
};

// The pointers are borrowed from the caller for the length of one write. With indexed set, indices
// and palette are used and rgb is null; otherwise it is the other way round.
struct WriteJob {
    int w, h;
    bool indexed;
    const uint32_t* rgb;
    const uint8_t* indices;
    const uint32_t* palette;
    std::vector<uint8_t>* row;   // scratch, sized by the caller
};

bool WriteCore(std::FILE* f, WriteJob* job) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // A libpng error in any call below lands here a second time with a nonzero value, so the
    // cleanup is written once. Nothing with a destructor may be added as a local of this function,
    // since the jump would skip it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(job->w), static_cast<png_uint_32>(job->h), 8,
                 job->indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (job->indexed) {
        png_color colors[256];
        for (int i = 0; i < 256; ++i) {
            // The casts keep the low 8 bits after each shift: 0x102030 gives red 0x10, green 0x20,
            // blue 0x30. All 256 entries are read, so the palette must be that long.
            colors[i].red = static_cast<png_byte>(job->palette[i] >> 16);
            colors[i].green = static_cast<png_byte>(job->palette[i] >> 8);
            colors[i].blue = static_cast<png_byte>(job->palette[i]);
        }
        png_set_PLTE(png, info, colors, 256);
    }
    png_write_info(png, info);
    uint8_t* row = job->row->data();
    for (int y = 0; y < job->h; ++y) {
        const size_t base = size_t(y) * size_t(job->w);
        if (job->indexed) {
            png_write_row(png, const_cast<png_bytep>(job->indices + base));
            continue;
        }
        for (int x = 0; x < job->w; ++x) {
            const uint32_t p = job->rgb[base + size_t(x)];
            row[3 * x] = static_cast<uint8_t>(p >> 16);
            row[3 * x + 1] = static_cast<uint8_t>(p >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(p);
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool Write(const std::string& path, WriteJob job) {
    // Checked before the file is opened, because mode "wb" would already have emptied an existing
    // file.
    if (job.w < 1 || job.h < 1 || job.w > kMaxSide || job.h > kMaxSide) return false;
    std::vector<uint8_t> row(size_t(job.w) * 3);
    job.row = &row;
    File file(path, "wb");
    if (!file.f) return false;
    const bool ok = WriteCore(file.f, &job);
    // The flush comes first in the expression so that it runs either way. Written data may still
    // sit in the stdio buffer, and a full disk may show up only here.
    return std::fflush(file.f) == 0 && ok;
}

struct ReadJob {
    bool indexed;                  // keep palette indices
    int w = 0, h = 0;
    std::vector<uint8_t>* data;    // rows of w bytes (indexed) or 3w bytes (RGB)
    std::vector<uint32_t>* palette;
};

bool ReadCore(std::FILE* f, ReadJob* job) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, f);
    // A wider or taller image makes png_read_info fail, which keeps the buffer size computed below
    // within bounds.
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    const int type = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (job->indexed) {
        // An image of another colour type has no indices to keep, so it is refused rather than
        // converted.
        if (type != PNG_COLOR_TYPE_PALETTE) {
            png_destroy_read_struct(&png, &info, nullptr);
            return false;
        }
        // Unpacks 1, 2 and 4-bit indices to one byte each, so that a row is w bytes at any depth.
        if (depth < 8) png_set_packing(png);
        png_colorp colors = nullptr;
        int count = 0;
        // The palette has 256 entries whatever the file holds: with 16 colours in the file,
        // entries 16 to 255 stay 0.
        job->palette->assign(256, 0);
        if (png_get_PLTE(png, info, &colors, &count) && colors) {
            for (int i = 0; i < count && i < 256; ++i) {
                (*job->palette)[size_t(i)] = (uint32_t(colors[i].red) << 16) |
                                             (uint32_t(colors[i].green) << 8) | colors[i].blue;
            }
        }
    } else {
        // These steps bring every colour type to 8-bit RGB without alpha. Transparency is dropped,
        // not blended with a background.
        if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
        if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
        if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
        if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
        if (depth == 16) png_set_strip_16(png);
        png_set_strip_alpha(png);
    }
    // Gives 7 for an interlaced image and 1 otherwise. It has to be asked for before
    // png_read_update_info, which fixes the row layout.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    const size_t want = job->indexed ? size_t(w) : size_t(w) * 3;
    // png_read_row writes rowBytes bytes per row, so a mismatch with want would overrun the
    // buffer. An RGB image 10 wide must give 30.
    if (rowBytes != want) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    job->data->assign(want * h, 0);
    // Each pass of an interlaced image fills in more pixels of the same rows, so the buffer has to
    // keep its contents between passes.
    for (int pass = passes; pass > 0; --pass) {
        for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, job->data->data() + want * y, nullptr);
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    job->w = static_cast<int>(w);
    job->h = static_cast<int>(h);
    return true;
}

}  // namespace

bool WritePngRgb(const std::string& path, int w, int h, const uint32_t* pixels) {
    if (!pixels) return false;
    return Write(path, WriteJob{w, h, false, pixels, nullptr, nullptr, nullptr});
}

bool WritePngIndexed(const std::string& path, int w, int h, const uint8_t* indices,
                     const uint32_t* palette256) {
    if (!indices || !palette256) return false;
    return Write(path, WriteJob{w, h, true, nullptr, indices, palette256, nullptr});
}

// The caller's vectors are filled directly by ReadCore, so a failed read can leave them changed,
// while *w and *h are set on success alone.
bool ReadPngIndexed(const std::string& path, int* w, int* h, std::vector<uint8_t>* indices,
                    std::vector<uint32_t>* palette) {
    File file(path, "rb");
    if (!file.f || !w || !h || !indices || !palette) return false;
    ReadJob job{true, 0, 0, indices, palette};
    if (!ReadCore(file.f, &job)) return false;
    *w = job.w;
    *h = job.h;
    return true;
}

bool ReadPngRgb(const std::string& path, int* w, int* h, std::vector<uint32_t>* pixels) {
    File file(path, "rb");
    if (!file.f || !w || !h || !pixels) return false;
    // Decoded into a local first, so pixels keeps its old contents when the read fails.
    std::vector<uint8_t> data;
    ReadJob job{false, 0, 0, &data, nullptr};
    if (!ReadCore(file.f, &job)) return false;
    pixels->resize(size_t(job.w) * size_t(job.h));
    // Packs three bytes into one pixel with the top byte 0: 16, 32, 48 become 0x102030, the layout
    // WritePngRgb takes.
    for (size_t i = 0; i < pixels->size(); ++i) {
        (*pixels)[i] = (uint32_t(data[3 * i]) << 16) | (uint32_t(data[3 * i + 1]) << 8) | data[3 * i + 2];
    }
    *w = job.w;
    *h = job.h;
    return true;
}

}  // namespace plat
