#include "PngWriter.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <exception>
#include <future>
#include <new>
#include <stdexcept>

namespace vortexa {

namespace {

// Bytes are handed to the sink, and IDAT chunks are cut, in pieces of about
// this size.
constexpr std::size_t SinkPiece = std::size_t(1) << 20;
constexpr int CompressionLevel = 1;
// The zlib header for deflate with a 32 KB window at a fast level, and the
// empty final block that ends the stream after the last piece.
constexpr unsigned char ZlibHeader[] = {0x78, 0x01};
constexpr unsigned char FinalBlock[] = {0x03, 0x00};

// A thread starts with the registers of the thread that made it, and a
// renderer's thread comes out of the AVX kernels with the upper halves of its
// vector registers in use: until they are cleared, the SSE code of zlib and
// of the row conversion runs several times slower.
void clearUpperRegisters() {
#if defined(__x86_64__) || defined(__i386__)
    if (__builtin_cpu_supports("avx"))
        asm volatile("vzeroupper");
#endif
}

// A run of rows deflated on its own: a raw stream ended by a sync flush, so
// that the next piece's blocks may follow it.
struct Piece {
    const unsigned char* raw = nullptr;
    std::size_t size = 0;
    // Kept from band to band: no clearing, no fresh pages.
    std::unique_ptr<unsigned char[]> packed;
    std::size_t capacity = 0, used = 0;
    uLong adler = 0;

    void reserve(std::size_t bytes) {
        if (bytes <= capacity)
            return;
        std::unique_ptr<unsigned char[]> more(new unsigned char[bytes]);
        std::copy(packed.get(), packed.get() + used, more.get());
        packed = std::move(more);
        capacity = bytes;
    }
};

void deflatePiece(Piece& piece) {
    clearUpperRegisters();
    // zlib counts in 32 bits: large pieces go in parts.
    constexpr std::size_t Part = std::size_t(1) << 30;
    z_stream z{};
    if (deflateInit2(&z, CompressionLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    struct End {
        z_stream& z;
        ~End() { deflateEnd(&z); }
    } end{z};
    piece.used = 0;
    piece.reserve(deflateBound(&z, uLong(piece.size)) + 64);
    const unsigned char* in = piece.raw;
    std::size_t left = piece.size;
    for (;;) {
        if (z.avail_in == 0) {
            const std::size_t take = std::min(left, Part);
            z.next_in = const_cast<Bytef*>(in);
            z.avail_in = uInt(take);
            in += take;
            left -= take;
        }
        if (piece.used == piece.capacity)
            piece.reserve(piece.capacity * 2);
        const uInt room = uInt(std::min(piece.capacity - piece.used, Part));
        z.next_out = piece.packed.get() + piece.used;
        z.avail_out = room;
        deflate(&z, left == 0 ? Z_SYNC_FLUSH : Z_NO_FLUSH);
        piece.used += room - z.avail_out;
        if (left == 0 && z.avail_in == 0 && z.avail_out > 0)
            break;
    }
    piece.adler = adler32_z(1, piece.raw, piece.size);
}

// A band's rows as the stream holds them, each after its filter byte (0:
// none), and its pieces, being deflated.
struct Band {
    std::vector<unsigned char> raw;
    std::vector<Piece> pieces;
    int pieceCount = 0; // of pieces, those of this band
    std::vector<std::future<void>> work;
};

} // namespace

// libpng reports errors by a long jump back to the call that was running.
// Only libpng's frames and trivially destructible ones lie between the jump
// and its target; a C++ exception never crosses libpng.
struct PngWriterState {
    PngWriter::Sink sink;
    int width = 0, height = 0, threads = 1;
    int rowsTaken = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    Band bands[2];                   // one being deflated while the other fills
    int filling = 0;                 // the band the next rows go to
    std::vector<unsigned char> idat; // deflated bytes not yet in a chunk
    uLong adler = 1;
    std::string pending;        // bytes not yet given to the sink
    std::exception_ptr failure; // what the sink threw
    std::string message;        // or what libpng reported
    bool failed = false;

    ~PngWriterState() {
        for (Band& band : bands)
            for (std::future<void>& w : band.work)
                if (w.valid())
                    w.wait();
        if (png)
            png_destroy_write_struct(&png, info ? &info : nullptr);
    }

    // Runs f, a lambda of libpng calls; throws what failed in it.
    template <class F> void guarded(F&& f) {
        if (setjmp(png_jmpbuf(png)) == 0) {
            f();
            return;
        }
        failed = true;
        if (failure)
            std::rethrow_exception(failure);
        throw std::runtime_error("PNG: " + message);
    }

    void checkUsable() const {
        if (failed)
            throw std::logic_error("PNG writer used after a failure");
    }

    void put(const char* data, std::size_t size) {
        pending.append(data, size);
        if (pending.size() >= SinkPiece)
            drain();
    }

    void drain() {
        if (pending.empty())
            return;
        sink(pending.data(), pending.size());
        pending.clear();
    }

    void writeChunk(const char* name, const unsigned char* data, std::size_t size) {
        guarded([&] { png_write_chunk(png, reinterpret_cast<png_const_bytep>(name), data, size); });
    }

    void flushIdat() {
        if (idat.empty())
            return;
        writeChunk("IDAT", idat.data(), idat.size());
        idat.clear();
    }

    void addToIdat(const unsigned char* data, std::size_t size) {
        idat.insert(idat.end(), data, data + size);
        if (idat.size() >= SinkPiece)
            flushIdat();
    }

    // Waits for a band's pieces and writes them; a failed piece fails the
    // writer.
    void emit(Band& band) {
        for (std::future<void>& w : band.work) {
            try {
                w.get();
            } catch (...) {
                failed = true;
                throw;
            }
        }
        band.work.clear();
        for (int i = 0; i < band.pieceCount; ++i) {
            const Piece& piece = band.pieces[i];
            addToIdat(piece.packed.get(), piece.used);
            adler = adler32_combine(adler, piece.adler, z_off_t(piece.size));
        }
        band.pieceCount = 0;
    }
};

namespace {

PngWriterState& stateOf(png_structp png, bool io) {
    return *static_cast<PngWriterState*>(io ? png_get_io_ptr(png) : png_get_error_ptr(png));
}

void onError(png_structp png, png_const_charp message) {
    stateOf(png, false).message = message;
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void onWrite(png_structp png, png_bytep data, std::size_t size) {
    PngWriterState& s = stateOf(png, true);
    bool thrown = false;
    try {
        s.put(reinterpret_cast<const char*>(data), size);
    } catch (...) {
        s.failure = std::current_exception();
        thrown = true;
    }
    // Outside the handler: the jump must not skip an exception in flight.
    if (thrown)
        png_error(png, "write failed");
}

void onFlush(png_structp) {}

} // namespace

PngWriter::PngWriter(Sink sink, int width, int height, const std::vector<PngText>& texts,
                     int threads)
    : state_(std::make_unique<PngWriterState>()) {
    PngWriterState& s = *state_;
    s.sink = std::move(sink);
    s.width = width;
    s.height = height;
    s.threads = std::max(threads, 1);
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s, onError, onWarning);
    if (!s.png)
        throw std::bad_alloc();
    s.info = png_create_info_struct(s.png);
    if (!s.info)
        throw std::bad_alloc();
    // libpng keeps its own copies of the texts once png_set_text returns.
    std::vector<png_text> chunks(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        chunks[i].compression = PNG_TEXT_COMPRESSION_NONE;
        chunks[i].key = const_cast<char*>(texts[i].keyword.c_str());
        chunks[i].text = const_cast<char*>(texts[i].text.c_str());
    }
    png_text* const textData = chunks.data();
    const int textCount = int(chunks.size());
    s.guarded([&] {
        png_set_write_fn(s.png, &s, onWrite, onFlush);
        png_set_IHDR(s.png, s.info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (textCount > 0)
            png_set_text(s.png, s.info, textData, textCount);
        png_write_info(s.png, s.info);
    });
    s.idat.assign(std::begin(ZlibHeader), std::end(ZlibHeader));
}

PngWriter::~PngWriter() = default;

void PngWriter::writeRows(const core::Colour* pixels, int rows) {
    PngWriterState& s = *state_;
    s.checkUsable();
    if (rows <= 0)
        return;
    if (rows > s.height - s.rowsTaken)
        throw std::logic_error("PNG writer given more rows than the picture holds");
    s.rowsTaken += rows;
    clearUpperRegisters();
    Band& band = s.bands[s.filling];
    const std::size_t rowBytes = 1 + std::size_t(s.width) * 3;
    band.raw.resize(rowBytes * std::size_t(rows));
    for (int y = 0; y < rows; ++y) {
        const core::Colour* p = pixels + std::size_t(y) * std::size_t(s.width);
        unsigned char* out = band.raw.data() + rowBytes * std::size_t(y);
        *out++ = 0;
        for (int x = 0; x < s.width; ++x) {
            *out++ = static_cast<unsigned char>(p[x]);
            *out++ = static_cast<unsigned char>(p[x] >> 8);
            *out++ = static_cast<unsigned char>(p[x] >> 16);
        }
    }
    const int count = std::min(s.threads, rows);
    if (int(band.pieces.size()) < count)
        band.pieces.resize(count);
    band.pieceCount = count;
    for (int i = 0; i < count; ++i) {
        const int first = int(std::int64_t(rows) * i / count);
        const int last = int(std::int64_t(rows) * (i + 1) / count);
        Piece& piece = band.pieces[i];
        piece.raw = band.raw.data() + rowBytes * std::size_t(first);
        piece.size = rowBytes * std::size_t(last - first);
        band.work.push_back(std::async(std::launch::async, [&piece] { deflatePiece(piece); }));
    }
    s.filling = 1 - s.filling;
    s.emit(s.bands[s.filling]);
    s.drain();
}

void PngWriter::finish() {
    PngWriterState& s = *state_;
    s.checkUsable();
    if (s.rowsTaken != s.height)
        throw std::logic_error("PNG writer finished before its last row");
    s.emit(s.bands[1 - s.filling]);
    const unsigned char adler[] = {
        static_cast<unsigned char>(s.adler >> 24), static_cast<unsigned char>(s.adler >> 16),
        static_cast<unsigned char>(s.adler >> 8), static_cast<unsigned char>(s.adler)};
    s.addToIdat(FinalBlock, sizeof FinalBlock);
    s.addToIdat(adler, sizeof adler);
    s.flushIdat();
    s.writeChunk("IEND", nullptr, 0);
    s.drain();
}

} // namespace vortexa
