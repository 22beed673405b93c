# The text probe's page, included by wirekit_web_program: it starts on the screen of edges.
set(PAGE_START "<script>wirekit.start(\"webtext\", { args: [\"edges\"] });</script>")
