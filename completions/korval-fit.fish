# fish completion for korval-fit: one line per option; data files come from fish itself.

complete -c korval-fit -s f -l form -x -a 'A B C D E F G H I J' -d 'Functional form'
complete -c korval-fit -s d -l degree -x -a '1 2 3 4 5' -d 'Polynomial degree (form B)'
complete -c korval-fit -s n -l notation -x -a 'D S' -d 'Report notation: decimal or scientific'
complete -c korval-fit -s t -l table -d 'Append the table of experimental and calculated values'
complete -c korval-fit -l json -d 'Print the full result as JSON instead of the report'
complete -c korval-fit -l png -r -F -d 'Also draw the graph into a PNG file'
complete -c korval-fit -l svg -r -F -d 'Also draw the graph into an SVG file'
complete -c korval-fit -l title -x -d 'Graph title'
complete -c korval-fit -l horizontal -x -a 'A B' -d 'Horizontal variable for forms E, F, I, J'
complete -c korval-fit -l adapter -x -a 'cga ega vga hercules att pc3270' -d 'Screen geometry of the PNG'
complete -c korval-fit -s h -l help -d 'Show the options and forms'
complete -c korval-fit -l version -d 'Show the version'
