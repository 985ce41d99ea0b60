#include "MyMailProvider.h"

MyMailProvider::MyMailProvider(UiPrompts *prompts, QObject *parent) : QObject(parent), m_prompts(prompts)
{
}
