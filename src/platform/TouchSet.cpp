/*
 * Looks only at the set's first touch, which does the conversion itself.
 */
#include "platform/TouchSet.h"

namespace platform {

Point locationOfAnyTouch(const TouchSet& touches, const View* view)
{
    const Touch* touch = touches.anyObject();
    return touch ? touch->locationInView(view) : Point {};
}

}
