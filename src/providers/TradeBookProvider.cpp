#include "TradeBookProvider.h"

TradeBookProvider::TradeBookProvider(UiPrompts *prompts, QObject *parent) : QObject(parent), m_prompts(prompts)
{
}
