#include "TradeProvider.h"

TradeProvider::TradeProvider(UiPrompts *prompts, QObject *parent) : QObject(parent), m_prompts(prompts)
{
}
