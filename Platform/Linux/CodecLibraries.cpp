/*
 * Gives the program its own definitions of the FFmpeg and libheif functions it calls, each of
 * which opens the real library when first needed and passes the call on. A call goes from the
 * forwarder through resolve(), find() and handle() to the dynamic loader, and the address found is
 * kept in the forwarder for later calls. One table of functions drives both the forwarders and
 * unresolved(), which tries the same lookups without ending the program. The open handles are
 * shared under a mutex, and an atomic flag records that a library was opened.
 */
#include "CodecLibraries.h"

#include <QByteArray>
#include <QtGlobal>

#include <dlfcn.h>

#include <array>
#include <atomic>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libavutil/macros.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}
#include <libheif/heif.h>

namespace Platform::CodecLibraries {

namespace {

// The values index `handles`, so they must stay contiguous from 0 with LibraryCount last, which
// gives the array its size. The enumerators are unscoped because the rows of the function table
// name them bare.
enum Library { Format, Codec, Util, Scale, Resample, Heif, LibraryCount };

// the names the dynamic loader knows them by, from the headers built against
QByteArray soname(Library library)
{
    switch (library) {
    // The major version comes from the headers at build time: a major of 60 would give
    // libavformat.so.60. Another major may lay out its structures differently, so it is not
    // accepted instead. AV_STRINGIFY expands the version macro before quoting it.
    case Format: return "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR);
    case Codec: return "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR);
    case Util: return "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR);
    case Scale: return "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR);
    case Resample: return "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR);
    // libheif packs its version into one number with the major in the top byte: 0x01110000 >> 24
    // is 1, hence libheif.so.1.
    case Heif: return "libheif.so." + QByteArray::number(LIBHEIF_NUMERIC_VERSION >> 24);
    // Not a library. It is listed so that the switch covers the whole enum without a default, and
    // a compiler can warn when a new library has no name here.
    case LibraryCount: break;
    }
    return {};
}

// Guards `handles`. It is held during dlopen() too, so threads that need the same library at once
// wait for a single load.
std::mutex loading;
// Null until the library has been opened. Nothing here closes a handle, because the forwarders
// keep addresses inside the libraries for the life of the process.
std::array<void *, LibraryCount> handles{};
// Only goes from false to true. Atomic because anyLoaded() reads it without taking the mutex.
std::atomic<bool> loadedAny{false};

// The library's handle, loaded on first use; null with the loader's reason
// in `error` when it cannot be.
void *handle(Library library, QByteArray *error)
{
    const std::lock_guard lock(loading);
    // A failed load leaves the slot null, so the next request tries again instead of remembering
    // the failure.
    if (!handles[library]) {
        // RTLD_NOW binds the library's own undefined functions at once, so an unusable library
        // fails here with a reason rather than in the middle of a later call. RTLD_LOCAL keeps its
        // symbols from being offered to libraries loaded afterwards; they are reached through the
        // handle.
        handles[library] = ::dlopen(soname(library).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handles[library]) {
            // The text belongs to the loader and a later dl call may replace it, so it is copied
            // at once.
            if (error)
                *error = ::dlerror();
            return nullptr;
        }
        loadedAny = true;
    }
    return handles[library];
}

// Looks a function up in its library, opening that first if need be. Null means that the library
// did not open or that it lacks the name; `error`, when given, then tells which. On success
// `error` is left as it was, so callers test the pointer and not the text.
void *find(Library library, const char *name, QByteArray *error)
{
    void *library_ = handle(library, error);
    if (!library_)
        return nullptr;
    // A search by handle covers the library and its dependencies, not the program, so a forwarder
    // finds the real function and not itself, although both have the same name. The mutex is
    // already released here, which is fine for a handle that stays open.
    void *symbol = ::dlsym(library_, name);
    if (!symbol && error)
        *error = soname(library) + ": " + name + " introuvable";
    return symbol;
}

// A function of a library the installation lacks cannot be answered: the
// program ends, naming what is missing, as it would have at start when it
// linked the library.
void *resolve(Library library, const char *name)
{
    QByteArray error;
    void *symbol = find(library, name, &error);
    // qFatal() ends the process, so a null address never gets back to a forwarder, which calls
    // what it receives unchecked.
    if (!symbol)
        qFatal("bibliothèque de décodage manquante : %s", error.constData());
    return symbol;
}

} // namespace

} // namespace Platform::CodecLibraries

// Each function: library, result, name, parameters, arguments.
#define MORIVANE_CODEC_FUNCTIONS(X) \
    X(Format, int, av_find_best_stream, (AVFormatContext *ic, enum AVMediaType type, int wanted_stream_nb, int related_stream, const AVCodec **decoder_ret, int flags), (ic, type, wanted_stream_nb, related_stream, decoder_ret, flags)) \
    X(Format, const AVInputFormat *, av_find_input_format, (const char *short_name), (short_name)) \
    X(Format, int, av_read_frame, (AVFormatContext *s, AVPacket *pkt), (s, pkt)) \
    X(Format, int, av_seek_frame, (AVFormatContext *s, int stream_index, int64_t timestamp, int flags), (s, stream_index, timestamp, flags)) \
    X(Format, uint8_t *, av_stream_get_side_data, (const AVStream *stream, enum AVPacketSideDataType type, size_t *size), (stream, type, size)) \
    X(Format, void, avformat_close_input, (AVFormatContext **s), (s)) \
    X(Format, int, avformat_find_stream_info, (AVFormatContext *ic, AVDictionary **options), (ic, options)) \
    X(Format, int, avformat_open_input, (AVFormatContext **ps, const char *url, const AVInputFormat *fmt, AVDictionary **options), (ps, url, fmt, options)) \
    X(Codec, AVPacket *, av_packet_alloc, (), ()) \
    X(Codec, void, av_packet_free, (AVPacket **pkt), (pkt)) \
    X(Codec, void, av_packet_unref, (AVPacket *pkt), (pkt)) \
    X(Codec, AVCodecContext *, avcodec_alloc_context3, (const AVCodec *codec), (codec)) \
    X(Codec, void, avcodec_flush_buffers, (AVCodecContext *avctx), (avctx)) \
    X(Codec, void, avcodec_free_context, (AVCodecContext **avctx), (avctx)) \
    X(Codec, int, avcodec_open2, (AVCodecContext *avctx, const AVCodec *codec, AVDictionary **options), (avctx, codec, options)) \
    X(Codec, int, avcodec_parameters_to_context, (AVCodecContext *codec, const AVCodecParameters *par), (codec, par)) \
    X(Codec, int, avcodec_receive_frame, (AVCodecContext *avctx, AVFrame *frame), (avctx, frame)) \
    X(Codec, int, avcodec_send_packet, (AVCodecContext *avctx, const AVPacket *avpkt), (avctx, avpkt)) \
    X(Util, int, av_channel_layout_copy, (AVChannelLayout *dst, const AVChannelLayout *src), (dst, src)) \
    X(Util, void, av_channel_layout_default, (AVChannelLayout *ch_layout, int nb_channels), (ch_layout, nb_channels)) \
    X(Util, void, av_channel_layout_uninit, (AVChannelLayout *channel_layout), (channel_layout)) \
    X(Util, void, av_dict_free, (AVDictionary **m), (m)) \
    X(Util, int, av_dict_set, (AVDictionary **pm, const char *key, const char *value, int flags), (pm, key, value, flags)) \
    X(Util, double, av_display_rotation_get, (const int32_t matrix[9]), (matrix)) \
    X(Util, AVFrame *, av_frame_alloc, (), ()) \
    X(Util, AVFrame *, av_frame_clone, (const AVFrame *src), (src)) \
    X(Util, void, av_frame_free, (AVFrame **frame), (frame)) \
    X(Util, void, av_frame_unref, (AVFrame *frame), (frame)) \
    X(Util, void, av_image_copy_plane, (uint8_t *dst, int dst_linesize, const uint8_t *src, int src_linesize, int bytewidth, int height), (dst, dst_linesize, src, src_linesize, bytewidth, height)) \
    X(Util, void, av_log_set_level, (int level), (level)) \
    X(Util, const AVPixFmtDescriptor *, av_pix_fmt_desc_get, (enum AVPixelFormat pix_fmt), (pix_fmt)) \
    X(Util, int64_t, av_rescale_q, (int64_t a, AVRational bq, AVRational cq), (a, bq, cq)) \
    X(Util, int, av_strerror, (int errnum, char *errbuf, size_t errbuf_size), (errnum, errbuf, errbuf_size)) \
    X(Scale, void, sws_freeContext, (struct SwsContext *swsContext), (swsContext)) \
    X(Scale, const int *, sws_getCoefficients, (int colorspace), (colorspace)) \
    X(Scale, struct SwsContext *, sws_getContext, (int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW, int dstH, enum AVPixelFormat dstFormat, int flags, SwsFilter *srcFilter, SwsFilter *dstFilter, const double *param), (srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param)) \
    X(Scale, int, sws_scale, (struct SwsContext *c, const uint8_t *const srcSlice[], const int srcStride[], int srcSliceY, int srcSliceH, uint8_t *const dst[], const int dstStride[]), (c, srcSlice, srcStride, srcSliceY, srcSliceH, dst, dstStride)) \
    X(Scale, int, sws_setColorspaceDetails, (struct SwsContext *c, const int inv_table[4], int srcRange, const int table[4], int dstRange, int brightness, int contrast, int saturation), (c, inv_table, srcRange, table, dstRange, brightness, contrast, saturation)) \
    X(Resample, int, swr_alloc_set_opts2, (struct SwrContext **ps, AVChannelLayout *out_ch_layout, enum AVSampleFormat out_sample_fmt, int out_sample_rate, AVChannelLayout *in_ch_layout, enum AVSampleFormat in_sample_fmt, int in_sample_rate, int log_offset, void *log_ctx), (ps, out_ch_layout, out_sample_fmt, out_sample_rate, in_ch_layout, in_sample_fmt, in_sample_rate, log_offset, log_ctx)) \
    X(Resample, int, swr_convert, (struct SwrContext *s, uint8_t **out, int out_count, const uint8_t **in, int in_count), (s, out, out_count, in, in_count)) \
    X(Resample, void, swr_free, (struct SwrContext **s), (s)) \
    X(Resample, int, swr_get_out_samples, (struct SwrContext *s, int in_samples), (s, in_samples)) \
    X(Resample, int, swr_init, (struct SwrContext *s), (s)) \
    X(Heif, struct heif_error, heif_context_add_XMP_metadata, (struct heif_context *context, const struct heif_image_handle *image_handle, const void *data, int size), (context, image_handle, data, size)) \
    X(Heif, struct heif_context *, heif_context_alloc, (), ()) \
    X(Heif, struct heif_error, heif_context_encode_image, (struct heif_context *context, const struct heif_image *image, struct heif_encoder *encoder, const struct heif_encoding_options *options, struct heif_image_handle **out_image_handle), (context, image, encoder, options, out_image_handle)) \
    X(Heif, void, heif_context_free, (struct heif_context *context), (context)) \
    X(Heif, struct heif_error, heif_context_get_encoder_for_format, (struct heif_context *context, enum heif_compression_format format, struct heif_encoder **encoder), (context, format, encoder)) \
    X(Heif, struct heif_error, heif_context_get_primary_image_handle, (struct heif_context *ctx, struct heif_image_handle **handle), (ctx, handle)) \
    X(Heif, struct heif_error, heif_context_read_from_file, (struct heif_context *context, const char *filename, const struct heif_reading_options *options), (context, filename, options)) \
    X(Heif, void, heif_context_set_maximum_image_size_limit, (struct heif_context *ctx, int maximum_width), (ctx, maximum_width)) \
    X(Heif, struct heif_error, heif_context_write_to_file, (struct heif_context *context, const char *filename), (context, filename)) \
    X(Heif, struct heif_error, heif_decode_image, (const struct heif_image_handle *in_handle, struct heif_image **out_img, enum heif_colorspace colorspace, enum heif_chroma chroma, const struct heif_decoding_options *options), (in_handle, out_img, colorspace, chroma, options)) \
    X(Heif, void, heif_encoder_release, (struct heif_encoder *encoder), (encoder)) \
    X(Heif, struct heif_error, heif_encoder_set_lossy_quality, (struct heif_encoder *encoder, int quality), (encoder, quality)) \
    X(Heif, struct heif_encoding_options *, heif_encoding_options_alloc, (), ()) \
    X(Heif, void, heif_encoding_options_free, (struct heif_encoding_options *options), (options)) \
    X(Heif, struct heif_error, heif_image_add_plane, (struct heif_image *image, enum heif_channel channel, int width, int height, int bit_depth), (image, channel, width, height, bit_depth)) \
    X(Heif, struct heif_error, heif_image_create, (int width, int height, enum heif_colorspace colorspace, enum heif_chroma chroma, struct heif_image **out_image), (width, height, colorspace, chroma, out_image)) \
    X(Heif, int, heif_image_get_height, (const struct heif_image *image, enum heif_channel channel), (image, channel)) \
    X(Heif, uint8_t *, heif_image_get_plane, (struct heif_image *image, enum heif_channel channel, int *out_stride), (image, channel, out_stride)) \
    X(Heif, const uint8_t *, heif_image_get_plane_readonly, (const struct heif_image *image, enum heif_channel channel, int *out_stride), (image, channel, out_stride)) \
    X(Heif, int, heif_image_get_width, (const struct heif_image *image, enum heif_channel channel), (image, channel)) \
    X(Heif, int, heif_image_handle_get_height, (const struct heif_image_handle *handle), (handle)) \
    X(Heif, int, heif_image_handle_get_width, (const struct heif_image_handle *handle), (handle)) \
    X(Heif, void, heif_image_handle_release, (const struct heif_image_handle *handle), (handle)) \
    X(Heif, void, heif_image_release, (const struct heif_image *image), (image)) \
    X(Heif, struct heif_error, heif_image_set_raw_color_profile, (struct heif_image *image, const char *profile_type_fourcc_string, const void *profile_data, const size_t profile_size), (image, profile_type_fourcc_string, profile_data, profile_size)) \

// Turns one table row into a function. The row for av_packet_alloc becomes a function that runs
// resolve(Codec, "av_packet_alloc") and returns real (). The local static is initialised once,
// even when several threads make the first call together, so later calls skip the lookup and its
// mutex. decltype(&name) takes the pointer type from the library's header, and a row that
// contradicts that declaration does not compile. Returning the call also suits void results. A
// variadic function cannot be a row, since its extra arguments cannot be passed on by name.
#define MORIVANE_FORWARD(library, result, name, parameters, arguments)                                              \
    extern "C" result name parameters                                                                                 \
    {                                                                                                                 \
        using namespace Platform::CodecLibraries;                                                                     \
        static const auto real = reinterpret_cast<decltype(&name)>(resolve(library, #name));                         \
        return real arguments;                                                                                        \
    }

// Expanded at global scope with C linkage, so that code which includes the libraries' headers and
// calls these functions links to the forwarders. The using-directive in each body is what makes
// resolve() and the library names visible from here.
MORIVANE_CODEC_FUNCTIONS(MORIVANE_FORWARD)

namespace Platform::CodecLibraries {

// Tries every row of the table and returns the ones not found as "library: function", in table
// order; an empty list means that each was found. It opens the libraries as a side effect, so
// anyLoaded() may be true afterwards. A library that cannot be opened adds one entry for each of
// its functions.
QStringList unresolved()
{
    struct Function
    {
        Library library;
        const char *name;
    };
// A second reading of the same table that keeps only the library and the name, so a function added
// there is checked here with no further change. The trailing comma separates the array's
// initialisers.
#define MORIVANE_NAME(library, result, name, parameters, arguments) Function{library, #name},
    static const Function functions[] = {MORIVANE_CODEC_FUNCTIONS(MORIVANE_NAME)};
#undef MORIVANE_NAME
    QStringList missing;
    for (const Function &function : functions) {
        QByteArray error;
        // Uses find() and not resolve(), which would end the program at the first missing
        // function.
        if (!find(function.library, function.name, &error))
            missing.append(QString::fromUtf8(soname(function.library) + ": " + function.name));
    }
    return missing;
}

// True once a dlopen() made here has succeeded, even if a function was then missing from that
// library. A library that came in only as a dependency of another is not tracked separately.
bool anyLoaded()
{
    return loadedAny;
}

} // namespace Platform::CodecLibraries
