/*
 * Converts a touch's window position to a view's coordinates; a null view keeps window
 * coordinates.
 */
#include "platform/Touch.h"

#include "platform/View.h"

namespace platform {

Point Touch::locationInView(const View* v) const
{
    if (!v)
        return windowLocation;
    return v->convertPointFromWindow(windowLocation);
}

}
