/*
 * Runs the stored load function on the path and keeps its result; a null function counts as
 * failed.
 */
#include "mgr/LoadTask.h"

#include "common/Log.h"

void LoadTask_XML::execute() {
    LOG_INFO("vd", "Loading xml file: %s", m_path);
    m_succeeded = m_load ? m_load(m_path) : false;
}
