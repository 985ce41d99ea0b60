/*
 * Each scope saves the thread's current owner and restores it, so scopes must nest strictly.
 */
#include "RequestOwner.h"

namespace {
thread_local QPointer<QObject> t_current;
}

RequestOwnerScope::RequestOwnerScope(QObject *owner) : m_previous(t_current)
{
    t_current = owner;
}

RequestOwnerScope::~RequestOwnerScope()
{
    t_current = m_previous;
}

QObject *RequestOwnerScope::current()
{
    return t_current;
}
