# streams_probe's page, included by wirekit_web_program: what it does (its argument) comes from
# the query, ?run=prompt, as the native tests give it on the command line.
set(PAGE_START "<script>wirekit.start(\"streams_probe\", { args: [new URLSearchParams(location.search).get(\"run\") ?? \"graphics\"], own: [\"run\"] });</script>")
