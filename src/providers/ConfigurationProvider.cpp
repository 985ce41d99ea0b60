#include "ConfigurationProvider.h"

ConfigurationProvider::ConfigurationProvider(UiPrompts *prompts, QObject *parent)
    : QObject(parent), m_prompts(prompts)
{
}
