#pragma once

class ConfigurationProvider;
class DashboardProvider;
class MyMailProvider;
class PrintService;
class TradeBookProvider;
class TradeProvider;
class UiPrompts;

// What pages and the main window are built from: the shared state holders
// (each made the first time it is asked for and kept until exit), the
// operator prompts and the print service. The application root provides it;
// pages see only this, never the root.
class PageContext
{
public:
    virtual DashboardProvider &dashboardProvider() = 0;
    virtual TradeProvider &tradeProvider() = 0;
    virtual TradeBookProvider &tradeBookProvider() = 0;
    virtual MyMailProvider &myMailProvider() = 0;
    virtual ConfigurationProvider &configurationProvider() = 0;

    virtual UiPrompts &prompts() = 0;
    // The system's print dialog over the main window; it outlives the page
    // that started a print.
    virtual PrintService &printService() = 0;

protected:
    ~PageContext() = default;
};
