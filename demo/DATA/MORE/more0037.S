<!DOCTYPE arbdiag PUBLIC "-//RZ2000//DTD ARBDIAG//FR">
<!-- Les enregistrements graphiques mémorisés : la liste, quittée par F1 vers la fin de la route -->
<arbdiag numfich=more0037>
<cel>
<debut poslig=1 poscol=1 destl=2 destc=1>
<par>
<phrase code=962309>
</phrase>
</par>
</debut>
<act poslig=2 poscol=1 destl=3 destc=1>
<mpmgraphiques action="list_graph">
</mpmgraphiques>
</act>
<result poslig=3 poscol=1>
<par>
<phrase code=962336>
</phrase>
</par>
</result>
</cel>
