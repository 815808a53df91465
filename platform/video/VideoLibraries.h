/*
 * One macro list of functions drives both the table of pointers declared here and the code that
 * fills it, so the two cannot drift apart. A caller asks VideoLibrariesLoaded first, which does
 * the loading when nobody has asked before, and on true calls through the table, as in
 * VideoLib().av_frame_alloc(). The FFmpeg headers are used for their types, constants and
 * declarations; a call by a function's bare name would go past the table and need the library at
 * link time.
 */
#pragma once
// The FFmpeg libraries, mapped when a clip is first opened or written rather
// than at the program's start: with their codecs they hold tens of megabytes
// that a game with its introduction off never needs. Include after the FFmpeg
// headers; the players call through VideoLib().

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

// Each entry names the library that exports a function, then the function. F is supplied by the
// user of the list: the struct below turns an entry into a member, and Loaded in
// VideoLibraries.cpp turns it into a dlsym lookup. There the first argument is the name of the
// local variable holding the handle, so it must be avutil, swscale, avcodec or avformat. A new
// entry needs a declaration in the headers above and a real exported symbol, not a macro or an
// inline function. One entry that cannot be found makes the whole set count as not loaded.
#define TARVEL_VIDEO_FUNCTIONS(F)                                                                      \
    F(avutil, av_channel_layout_default)                                                              \
    F(avutil, av_dict_free)                                                                           \
    F(avutil, av_dict_set)                                                                            \
    F(avutil, av_frame_alloc)                                                                         \
    F(avutil, av_frame_free)                                                                          \
    F(avutil, av_frame_get_buffer)                                                                    \
    F(avutil, av_frame_make_writable)                                                                 \
    F(avutil, av_frame_move_ref)                                                                      \
    F(avutil, av_frame_unref)                                                                         \
    F(avutil, av_log_set_callback)                                                                    \
    F(avutil, av_log_set_level)                                                                       \
    F(avutil, av_rescale_q)                                                                           \
    F(avcodec, av_new_packet)                                                                         \
    F(avcodec, av_packet_alloc)                                                                       \
    F(avcodec, av_packet_free)                                                                        \
    F(avcodec, av_packet_rescale_ts)                                                                  \
    F(avcodec, av_packet_unref)                                                                       \
    F(avcodec, avcodec_alloc_context3)                                                                \
    F(avcodec, avcodec_find_decoder)                                                                  \
    F(avcodec, avcodec_find_encoder)                                                                  \
    F(avcodec, avcodec_free_context)                                                                  \
    F(avcodec, avcodec_open2)                                                                         \
    F(avcodec, avcodec_parameters_from_context)                                                       \
    F(avcodec, avcodec_parameters_to_context)                                                         \
    F(avcodec, avcodec_receive_frame)                                                                 \
    F(avcodec, avcodec_receive_packet)                                                                \
    F(avcodec, avcodec_send_frame)                                                                    \
    F(avcodec, avcodec_send_packet)                                                                   \
    F(avformat, av_find_best_stream)                                                                  \
    F(avformat, av_guess_frame_rate)                                                                  \
    F(avformat, av_interleaved_write_frame)                                                           \
    F(avformat, av_read_frame)                                                                        \
    F(avformat, av_write_trailer)                                                                     \
    F(avformat, avformat_alloc_context)                                                               \
    F(avformat, avformat_alloc_output_context2)                                                       \
    F(avformat, avformat_close_input)                                                                 \
    F(avformat, avformat_find_stream_info)                                                            \
    F(avformat, avformat_free_context)                                                                \
    F(avformat, avformat_new_stream)                                                                  \
    F(avformat, avformat_open_input)                                                                  \
    F(avformat, avformat_write_header)                                                                \
    F(avformat, avio_closep)                                                                          \
    F(avformat, avio_open)                                                                            \
    F(swscale, sws_freeContext)                                                                       \
    F(swscale, sws_getCachedContext)                                                                  \
    F(swscale, sws_scale)

// Members bear the names of the functions they point to, so a call reads like the ordinary one
// with VideoLib() in front. The pointers are filled together, once, and are read-only to callers.
struct VideoLibraries {
// decltype takes the exact pointer type from the FFmpeg header without using the function, so no
// link to the library arises and a call is checked against the real signature. The :: picks the
// global function and not the member of the same name being declared. For av_frame_alloc the
// result is a member av_frame_alloc that starts as null and stays so when a library is missing.
#define TARVEL_VIDEO_POINTER(lib, name) decltype(&::name) name = nullptr;
    TARVEL_VIDEO_FUNCTIONS(TARVEL_VIDEO_POINTER)
#undef TARVEL_VIDEO_POINTER
};

// Loads the libraries once (thread-safe); false when one of them or one of
// their functions is missing, and then VideoLib() must not be called.
bool VideoLibrariesLoaded();
// Gives the one table of the program, so the reference may be kept while the program runs. It
// loads the libraries too if nobody has asked yet, but has no way to report failure: the pointers
// may then be null, which is why the check above comes first.
const VideoLibraries& VideoLib();
