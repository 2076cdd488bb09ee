// What the News tab does, apart from drawing.
#pragma once

#include "app/app.h"
#include "core/news/feed_list.h"

namespace kestil {

void take_in_news_messages(App& app);
// Loads a feed that is not the current one, and refreshes one that has grown old.
void start_load_if_due(App& app, const FeedEntry& feed);
void reload_feed(App& app, const FeedEntry& feed);

void select_feed(App& app, std::string url);
// Closes the Add Feed dialog, or leaves the refusal in it.
void confirm_add_feed(App& app);
void remove_feed(App& app, const FeedEntry& feed);

void open_home_page(App& app, const FeedEntry& feed);
void open_story(App& app, const Story& story);

// Null unless it has arrived.
gui::Texture story_texture(const NewsState& news, const std::string& address);

}  // namespace kestil
