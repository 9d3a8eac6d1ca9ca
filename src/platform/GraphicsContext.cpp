/*
 * Holds the current painter in one static pointer, which nested scopes save and restore, innermost
 * first.
 */
#include "platform/GraphicsContext.h"

namespace platform {

static GraphicsContext* s_current = nullptr;

GraphicsContext* currentGraphicsContext() { return s_current; }

GraphicsContextScope::GraphicsContextScope(GraphicsContext& context)
    : m_previous(s_current)
{
    s_current = &context;
}

GraphicsContextScope::~GraphicsContextScope() { s_current = m_previous; }

}
