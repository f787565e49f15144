<!DOCTYPE arbdiag PUBLIC "-//RZ2000//DTD ARBDIAG//FR">
<!-- Les mesures de paramètres : la liste des enregistrements, puis les mesures mémorisées -->
<arbdiag numfich=more0003>
<cel>
<debut poslig=1 poscol=1 destl=2 destc=1>
<par>
<phrase code=962307>
</phrase>
</par>
</debut>
<act poslig=2 poscol=1 destl=3 destc=1>
<mpmgraphiques action="list_graph">
</mpmgraphiques>
</act>
<act poslig=3 poscol=1 destl=4 destc=1>
<par>
<phrase code=962308>
</phrase>
</par>
<visumemotep>
</visumemotep>
</act>
<result poslig=4 poscol=1>
<par>
<phrase code=962306>
</phrase>
</par>
</result>
</cel>
