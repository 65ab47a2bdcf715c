#pragma once
// The "before" of a newly selected file, and the copy of its picture that
// its first conversion changes, made while the picture is decoded: the rows
// the decoder has finished are converted and copied on another thread
// meanwhile, instead of from the whole picture once it is read (when the
// conversion would wait for the copy, and need the second core itself).
#include <FreeImage.h>

#include <QImage>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "engine/bitmap.h"
#include "gui/preview/picture_buffers.h"

namespace pixalto {

class DecodedRows {
public:
    // The decoder's side (PcxRowsFinished): rows finished, or with no
    // picture, the picture is about to be dropped (returns once it is not
    // read any more).
    void finished(FIBITMAP* picture, uint32_t rows);
    // The load is over, however it ended.
    void end();

    // On another thread: converts the rows of a 24-bit picture as they are
    // finished, and returns once the load is over. The picture's image when
    // every row of it was converted (see followed), else null.
    QImage follow(PictureBuffers& buffers);
    // The picture whose image follow made, for the caller to check that it
    // is the one loaded; null when it made none. After follow.
    FIBITMAP* followed() const { return followed_; }

    // With a copy asked before the load, follow also copies the rows into a
    // picture of the same kind: a copy of the loaded picture made meanwhile,
    // which copied gives once the load is over and the rows are copied
    // (waiting for them): the loaded picture's copy (its header too), or
    // empty when none was made.
    void askCopy() { copyAsked_ = true; }
    Bitmap copied(const Bitmap& loaded);

private:
    std::mutex lock_;
    std::condition_variable changed_;
    FIBITMAP* picture_ = nullptr;
    uint32_t rows_ = 0;
    bool gone_ = false;     // the picture was dropped
    bool ended_ = false;    // the load is over
    bool reading_ = false;  // follow is converting rows
    FIBITMAP* followed_ = nullptr;
    bool copyAsked_ = false;
    bool copyDone_ = false;   // follow has stopped writing the copy
    Bitmap copy_;
};

}  // namespace pixalto
