#include "MyMailProvider.h"

MyMailProvider::MyMailProvider(UiPrompts *prompts, QObject *parent)
    : MyMailProvider(prompts, MailPreferences(), parent)
{
}

MyMailProvider::MyMailProvider(UiPrompts *prompts, MailPreferences preferences, QObject *parent)
    : QObject(parent), m_settings(std::move(preferences)), m_composer(prompts, m_settings, m_recipients),
      m_sending(prompts, m_settings, m_recipients, m_composer)
{
}
